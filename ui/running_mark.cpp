#include "running_mark.h"

// Only the Windows installer looks for the mark (windows/running_mark.cpp).
void markProgramRunning() {}
