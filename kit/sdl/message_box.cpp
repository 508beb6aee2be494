// MessageBoxA: a real box with one OK button; without a display the text goes to
// the error stream. Works with or without a started kit.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "kit/sdl/encoding.h"
#include "kit/sdl/log.h"
#include "kit/win.h"

namespace {

constexpr UINT kIconMask = 0xF0;
constexpr UINT kIconError = 0x10;
constexpr UINT kIconWarning = 0x30;
constexpr int kIdOk = 1;

Uint32 BoxFlags(UINT type) {
  switch (type & kIconMask) {
    case kIconError: return SDL_MESSAGEBOX_ERROR;
    case kIconWarning: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  std::string body = kit_sdl::ToUtf8(text);
  std::string title = kit_sdl::ToUtf8(caption);
  SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                              kIdOk, "OK"};
  SDL_MessageBoxData box{BoxFlags(type), nullptr, title.c_str(), body.c_str(), 1, &ok, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) == 0) return kIdOk;
  kit_sdl::LogLine(std::string("message box not shown: ") + SDL_GetError());
  std::fprintf(stderr, "%s\n", body.c_str());
  std::fflush(stderr);
  return kIdOk;
}
