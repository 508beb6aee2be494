// Opening a data file to read: one open that never waits, a check of what was
// opened, and the reading done from that same open file.
#pragma once

#include <SDL.h>

#include <string>

namespace kit_sdl {

// The file at `file` (links followed) opened for reading, closed with the
// SDL_RWops; null, and why in `why`, when it cannot be opened or is no regular
// file: a FIFO would keep the game waiting for a writer, a device such as
// /dev/zero never ends, a directory holds no bytes.
SDL_RWops* OpenDataFile(const std::string& file, std::string& why);

}  // namespace kit_sdl
