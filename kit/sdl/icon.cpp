// The window icon from the images embedded at build time (kit_sdl_resources).
#include <SDL_image.h>

#include "kit/sdl/icon_table.h"
#include "kit/sdl/kit_internal.h"
#include "kit/sdl/log.h"

namespace kit_sdl {
namespace {

// X11 and most desktops scale one icon for title bar and task bar; 48 and 32
// scale best to both.
int Preference(int size) {
  switch (size) {
    case 48: return 0;
    case 32: return 1;
    case 24: return 2;
    case 256: return 3;
    default: return 4;
  }
}

}  // namespace

bool ApplyIcon(SDL_Window* window, int resourceId) {
  const IconImage* best = nullptr;
  for (const IconImage& image : IconImages())
    if (image.resourceId == resourceId && image.png && (!best || Preference(image.size) < Preference(best->size)))
      best = &image;
  if (!best) {
    LogLine("icon resource " + std::to_string(resourceId) + ": not embedded in this build");
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(best->png, static_cast<int>(best->length));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    LogLine("icon resource " + std::to_string(resourceId) + ": " + SdlError());
    return false;
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  LogLine("icon resource " + std::to_string(resourceId) + ": " + std::to_string(best->size) + " px");
  return true;
}

}  // namespace kit_sdl
