/*
 * Makes app.exec() in main return 0, which becomes the exit code.
 */
#include "program_end.h"

#include <QCoreApplication>

void endProgram() {
    QCoreApplication::exit(0);
}
