// The keyboard as the game sees it: PC/AT set-1 scan codes (0x80 marks the
// E0-prefixed keys, as DirectInput numbers them).
#pragma once

#include <SDL.h>

namespace kit_sdl {

// SDL's scancode for a set-1 code, SDL_SCANCODE_UNKNOWN for a code we do not know.
SDL_Scancode ScancodeOf(int scanCode);

}  // namespace kit_sdl
