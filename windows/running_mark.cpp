#include "running_mark.h"

#include <windows.h>

// The installer and the uninstaller open this mutex by name before they touch the program's
// files (windows/installer.nsi): a running vantrel.exe can be neither overwritten nor deleted,
// so they ask the user to close it first. The handle is never closed: Windows closes it when the
// process ends, however it ends. Local\ is the user's own session, as the install is per user.
void markProgramRunning() {
    CreateMutexW(nullptr, FALSE, L"Local\\VantrelRunning");
}
