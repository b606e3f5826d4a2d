// The browser's end of the program: leaving Qt's event loop does not end a program in a page,
// whose runtime stays alive for its callbacks; it is ended here, and the page then says so.
#include "program_end.h"

#include <QCoreApplication>

#include <emscripten.h>

void endProgram() {
    QCoreApplication::exit(0);
    emscripten_force_exit(0);
}
