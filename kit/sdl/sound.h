// Sound volume as the game counts it (0..255) and as the mixer does (0..128).
#pragma once

namespace kit_sdl {

// 255 is full, 1..254 sound at 50 * log10(v / 255) dB, 0 is silent; any value
// of 1 or more stays audible.
int MixerVolume(int volume);

}  // namespace kit_sdl
