// Test-only hooks into the real kit: what a test needs to see that the game never
// asks for. The game includes kit/kit.h alone; only tests/kit include this.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit_sdl::probe {

SDL_Window* Window();  // nullptr while the kit is not started
// The back screen as drawn so far this frame (call it before PresentFrame; it
// draws the frame's pending list first):
// width * height pixels, 0xAARRGGBB, row by row; empty when it cannot be read.
std::vector<std::uint32_t> ReadBackScreen(int& width, int& height);
std::string RendererName();
long long FramesPresented();       // frames handed to the display since the kit started
std::vector<bool> DrawsBlended();  // for each draw of this frame so far, whether it blends

long long TextsRasterised();  // texts rendered to pixels since the program started
std::size_t TextsCached();
std::string FontFileOf(const std::string& face);  // the file fontconfig chose for a face

int PlayingCopies(int soundHandle);  // copies of the sound sounding now
int MixerChannels();                 // channels the mixer has been given

}  // namespace kit_sdl::probe
