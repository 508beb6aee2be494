// The frame's draw list: the draw calls are noted and only reach the renderer at
// PresentFrame, which skips the drawing and the present of a frame identical to
// the one on the screen.
#pragma once

#include <SDL.h>

#include <memory>

namespace kit_sdl {

// One copy of a texture (or a clear to black, with no texture). The list holds
// the texture, so a text dropped from the cache stays alive until it is drawn.
struct DrawCommand {
  std::shared_ptr<SDL_Texture> texture;
  SDL_Rect from{};
  SDL_Rect to{};         // a plain copy
  SDL_FRect turnedTo{};  // a turned copy
  bool turned = false;
  double degrees = 0;
  int flip = SDL_FLIP_NONE;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;

  bool operator==(const DrawCommand& other) const;
};

void StartDrawList();  // after the renderer is made: the first frame starts black
void EndDrawList();    // before the renderer goes: lets go of every texture

void BeginFrame();  // a new list that starts with a clear
void AddDraw(DrawCommand command);
// Draws what the renderer has not seen yet of this frame's list.
void FlushDraws();
// Draws and presents the frame, or neither when nothing changed; true when it presented.
bool FinishFrame();
// The next frame is drawn and presented even if it is the same as the last.
void RedrawNextFrame();
// Paints the frame on the screen again and presents it, for a window uncovered
// while no frame runs.
void RepaintShown();

}  // namespace kit_sdl
