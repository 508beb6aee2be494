// The test-only hooks of probe.h that belong to the screen.
#include "kit/sdl/probe.h"

#include "kit/sdl/draw_list.h"
#include "kit/sdl/kit_internal.h"

namespace kit_sdl::probe {

SDL_Window* Window() { return kit_sdl::Window(); }

std::vector<std::uint32_t> ReadBackScreen(int& width, int& height) {
  width = height = 0;
  SDL_Renderer* renderer = kit_sdl::Renderer();
  // The renderer's output size in pixels, not the logical size StartKit sets, so a scaled
  // fullscreen window reads back at desktop size.
  if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return {};
  // The frame's pending draws go out first, or the picture would lack what was queued this frame.
  kit_sdl::FlushDraws();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The row pitch is width times four bytes: 3200 for an 800-wide screen.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           width * static_cast<int>(sizeof(std::uint32_t))) != 0)
    return {};
  return pixels;
}

std::string RendererName() {
  SDL_RendererInfo info{};
  if (!kit_sdl::Renderer() || SDL_GetRendererInfo(kit_sdl::Renderer(), &info) != 0) return {};
  return info.name;
}

}  // namespace kit_sdl::probe
