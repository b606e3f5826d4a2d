// The program's command line: --help and --version answer on the terminal and end the program
// without opening the window; everything else (Qt's own options such as -platform) is left to
// the toolkit.
#pragma once

#include <optional>

// Sets the application's name and version, and answers --help or --version when asked: then
// it returns the program's exit code, and the window is not to be opened. Call it first in
// main(), before the application object: it needs no display.
std::optional<int> answerCommandLine(int argc, char* argv[]);
