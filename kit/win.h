// The few Windows calls the game makes, with their types where <windows.h> is absent.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

using HINSTANCE = void*;
using HWND = void*;
using LPSTR = char*;
using LPCSTR = const char*;
using UINT = unsigned int;
using DWORD = std::uint32_t;
#define WINAPI
constexpr UINT MB_OK = 0x00000000u;

// Shows a modal box with an OK button; where no display can show one, the text
// goes to the standard error stream.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void Sleep(DWORD milliseconds);
#endif

// The game's entry point; on Linux the kit's own main() calls it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showMode);
