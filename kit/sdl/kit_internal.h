// What the kit's own files share: the window and renderer, and each concern's
// start, end and end-of-frame steps, called from screen.cpp.
#pragma once

#include <SDL.h>

#include <string>

namespace kit_sdl {

SDL_Window* Window();  // nullptr while the kit is not started
SDL_Renderer* Renderer();
// The widest texture the renderer takes (16384 where it names no limit).
int MaxTextureWidth();
// SDL's software renderer, drawing into the window surface, which keeps the last
// picture presented; false for any other renderer, or one that did not say.
bool SoftwareRenderer();
// Bumped by every ClearDrawTarget; the text cache ages its entries by it.
long long FrameNumber();

// Brings up SDL's video and events on a display a player can see. False, with the
// reason in `why`, when none answers (SDL's offscreen and dummy drivers show
// nothing); the subsystems are then down again. Pairs with StopVideo.
bool StartVideo(std::string& why);
// SDL's video drivers that put nothing on any screen.
bool ShowsNothing(const char* driver);
void StopVideo();

void StartInput();
void EndInput();
void StartSound();  // never fails: no device means silent sound
void EndSound();
void StartText();
void EndText();
void EndImages();
void TextFrameDone();

// Gives the window the icon of the embedded resource; false when there is none.
bool ApplyIcon(SDL_Window* window, int resourceId);

std::string SdlError();

}  // namespace kit_sdl
