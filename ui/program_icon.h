// The program's icon, the mark the launcher and the software centre show, for its windows.
#pragma once

#include <QIcon>

// The icon at the sizes a window shows, compiled into the program.
QIcon programIcon();
