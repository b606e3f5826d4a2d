#include "wayland_decoration.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

namespace {

// Whether the compositor at WAYLAND_DISPLAY lists the decoration protocol among its globals.
bool decorationOffered() {
    // A socket handed over by the compositor is the toolkit's, and can be taken only once.
    if (std::getenv("WAYLAND_SOCKET") != nullptr) {
        return false;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return false;
    }
    bool offered = false;
    static constexpr wl_registry_listener listener{
        .global =
            [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
                if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
                    *static_cast<bool*>(data) = true;
                }
            },
        .global_remove = [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    // One round trip: the compositor lists every global before it answers.
    if (wl_display_roundtrip(display) < 0) {
        offered = false;
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

} // namespace

bool compositorDrawsTitleBars() {
    static const bool offered = decorationOffered();
    return offered;
}
