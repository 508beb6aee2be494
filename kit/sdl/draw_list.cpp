// The frame's draw list. The title at rest draws the same picture sixty times a
// second; comparing two short lists costs next to nothing, drawing 800 x 500
// pixels and handing them to the display does not. A frame is only skipped when
// it starts with a clear (so it alone decides every pixel) and nothing asked for
// a redraw: the window was uncovered, restored, resized, focused, or the
// renderer lost its targets.
//
// KANATOBI_SKIP_UNCHANGED=0 draws and presents every frame (for benchmarks that
// want the full cost of a frame).
#include "kit/sdl/draw_list.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/sdl/kit_internal.h"
#include "kit/sdl/probe.h"

namespace kit_sdl {
namespace {

// A frame drawing ever new texts would otherwise hold every one of them until
// its end; past this many draws the list goes to the renderer and that frame is
// presented whatever it holds.
constexpr std::size_t kMostHeld = 512;

struct Frames {
  std::vector<DrawCommand> current;
  std::size_t flushed = 0;         // commands of `current` the renderer has drawn
  bool spilled = false;            // part of this frame went to the renderer and was let go
  std::vector<DrawCommand> shown;  // the list of the frame on the screen
  bool shownKnown = false;         // `shown` tells every pixel of the screen
  bool skipping = true;
  long long presents = 0;
};

Frames frames;
std::atomic<bool> redrawAsked{false};

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

DrawCommand ClearCommand() { return DrawCommand{}; }

void Draw(const DrawCommand& c) {
  SDL_Renderer* renderer = Renderer();
  if (!c.texture) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return;
  }
  SDL_SetTextureBlendMode(c.texture.get(), c.blend);
  if (c.turned)
    SDL_RenderCopyExF(renderer, c.texture.get(), &c.from, &c.turnedTo, c.degrees, nullptr,
                      static_cast<SDL_RendererFlip>(c.flip));
  else
    SDL_RenderCopy(renderer, c.texture.get(), &c.from, &c.to);
}

// What makes the picture on the screen stale without any draw call changing.
int WatchEvents(void*, SDL_Event* event) {
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) redrawAsked = true;
  if (event->type == SDL_WINDOWEVENT) {
    switch (event->window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_FOCUS_GAINED: redrawAsked = true; break;
      default: break;
    }
  }
  return 0;
}

}  // namespace

bool DrawCommand::operator==(const DrawCommand& other) const {
  if (texture != other.texture || turned != other.turned || blend != other.blend ||
      !SameRect(from, other.from))
    return false;
  if (!texture) return true;
  if (!turned) return SameRect(to, other.to);
  return SameRect(turnedTo, other.turnedTo) && degrees == other.degrees && flip == other.flip;
}

void StartDrawList() {
  frames = Frames{};
  const char* skip = std::getenv("KANATOBI_SKIP_UNCHANGED");
  frames.skipping = !(skip && std::strcmp(skip, "0") == 0);
  redrawAsked = false;
  SDL_AddEventWatch(WatchEvents, nullptr);
  BeginFrame();
}

void EndDrawList() {
  SDL_DelEventWatch(WatchEvents, nullptr);
  frames = Frames{};
}

void BeginFrame() {
  frames.current.clear();
  frames.flushed = 0;
  frames.spilled = false;
  frames.current.push_back(ClearCommand());
}

void AddDraw(DrawCommand command) {
  frames.current.push_back(std::move(command));
  if (frames.current.size() < kMostHeld) return;
  FlushDraws();
  frames.current.clear();
  frames.flushed = 0;
  frames.spilled = true;
}

void FlushDraws() {
  if (!Renderer()) return;
  for (; frames.flushed < frames.current.size(); ++frames.flushed) Draw(frames.current[frames.flushed]);
}

bool FinishFrame() {
  const bool asked = redrawAsked.exchange(false);
  const bool whole = !frames.spilled && !frames.current.empty() && !frames.current.front().texture;
  const bool same = frames.skipping && !asked && whole && frames.shownKnown && frames.current == frames.shown;
  if (!same) {
    FlushDraws();
    // With vsync this waits for the display; without it it returns at once and
    // the game's own 16 ms sleep paces the frames, skipped or not.
    SDL_RenderPresent(Renderer());
    ++frames.presents;
    // A frame drawn over the last one (no clear) leaves pixels no list tells.
    frames.shownKnown = whole;
    if (whole) frames.shown = std::move(frames.current);
  }
  if (!frames.shownKnown) frames.shown.clear();
  frames.current.clear();
  frames.flushed = 0;
  frames.spilled = false;
  return !same;
}

void RedrawNextFrame() { redrawAsked = true; }

void RepaintShown() {
  SDL_Renderer* renderer = Renderer();
  if (!renderer) return;
  if (frames.shownKnown) {
    for (const DrawCommand& c : frames.shown) Draw(c);
  } else if (!SoftwareRenderer()) {
    // No list tells this picture, and an accelerated back buffer is undefined
    // after a present: presenting it would show anything. The first frame with
    // the focus back draws anew (the focus and the expose ask for that).
    return;
  }  // else the software renderer's window surface still holds what it last presented
  SDL_RenderPresent(renderer);
  ++frames.presents;
  frames.flushed = 0;  // a frame under way draws its list again from its start
}

namespace probe {

long long FramesPresented() { return frames.presents; }

std::vector<bool> DrawsBlended() {
  std::vector<bool> blended;
  for (const DrawCommand& c : frames.current)
    if (c.texture) blended.push_back(c.blend != SDL_BLENDMODE_NONE);
  return blended;
}

}  // namespace probe

}  // namespace kit_sdl
