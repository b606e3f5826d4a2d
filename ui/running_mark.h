// A mark that a copy of the program is running, for the Windows installer and uninstaller to
// test before they replace or remove its files. Elsewhere there is nothing to mark.
#pragma once

void markProgramRunning();
