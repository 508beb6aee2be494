// On Linux there is no WinMain start-up code: the kit's main() hands over to it.
#include "kit/win.h"

int main() { return WinMain(nullptr, nullptr, const_cast<LPSTR>(""), 1); }
