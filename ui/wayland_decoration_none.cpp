#include "wayland_decoration.h"

// Where there is no Wayland (Windows, the browser).
bool compositorDrawsTitleBars() {
    return false;
}
