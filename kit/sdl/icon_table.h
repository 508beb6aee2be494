// The icon images embedded in the program (generated from res/icon at build time).
#pragma once

#include <cstddef>
#include <span>

namespace kit_sdl {

struct IconImage {
  int resourceId;
  int size;  // width and height in pixels
  const unsigned char* png;
  std::size_t length;
};

// Every embedded image, of every resource id; empty when the build found none.
std::span<const IconImage> IconImages();

}  // namespace kit_sdl
