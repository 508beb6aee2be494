// The entry point, nothing else.
#include "kit/win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
