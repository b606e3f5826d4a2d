// How 退出 ends the program: at once, with no window given a chance to ask or to refuse.
#pragma once

void endProgram();
