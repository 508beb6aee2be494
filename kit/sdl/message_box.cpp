// MessageBoxA: a real box with one OK button; without a display the text goes to
// the error stream. Works with or without a started kit.
//
// Whether a display can show the box is ours to decide, not SDL's: without a
// video subsystem SDL hands an ownerless box to zenity first, which fails with no
// display, writes GTK's warning to our error stream, and is reported as shown.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "kit/sdl/encoding.h"
#include "kit/sdl/kit_internal.h"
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
  // With SDL's video up on a real display its own box is shown, never zenity.
  const bool ownVideo = SDL_WasInit(SDL_INIT_VIDEO) == 0;
  std::string why;
  if (!ownVideo || kit_sdl::StartVideo(why)) {
    bool shown = false;
    if (kit_sdl::ShowsNothing(SDL_GetCurrentVideoDriver())) {
      why = std::string("no display, only SDL's ") + SDL_GetCurrentVideoDriver() + " video driver";
    } else {
      int pressed = 0;
      shown = SDL_ShowMessageBox(&box, &pressed) == 0;
      if (!shown) why = SDL_GetError();
    }
    if (ownVideo) kit_sdl::StopVideo();
    if (shown) return kIdOk;
  }
  kit_sdl::LogLine("message box not shown: " + why);
  std::fprintf(stderr, "%s\n", body.c_str());
  std::fflush(stderr);
  return kIdOk;
}
