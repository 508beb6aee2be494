// The window and the back screen: settings kept until StartKit, the renderer
// choice, clearing and presenting, and the kit's start and end.
//
// KANATOBI_RENDERER=software or =accelerated overrides the renderer choice (for
// tests and benchmarks that want the other path).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/kit.h"
#include "kit/sdl/draw_list.h"
#include "kit/sdl/encoding.h"
#include "kit/sdl/kit_internal.h"
#include "kit/sdl/log.h"

namespace kit_sdl {
namespace {

constexpr int kBackScreen = -2;
constexpr int kDefaultMaxTexture = 16384;
constexpr int kNoIcon = 0;

struct Settings {
  std::string title = "kanatobi";  // UTF-8, converted when it was given
  int iconResource = kNoIcon;
  int width = 800;
  int height = 500;
  bool windowed = true;
  bool cursorShown = true;
};

struct Screen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int maxTextureWidth = kDefaultMaxTexture;
  bool softwareRenderer = false;  // unknown counts as not: its back buffer is then taken as undefined
  long long frame = 0;
};

Settings settings;
Screen screen;

// A DRI render node is what a real GPU (or its driver) offers; without one the
// OpenGL renderer would run on llvmpipe, which costs ten times the software
// renderer's CPU a frame for no gain at our 800 x 500.
bool HasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

bool WantAccelerated(std::string& why) {
  const char* forced = std::getenv("KANATOBI_RENDERER");
  if (forced && std::strcmp(forced, "software") == 0) {
    why = "KANATOBI_RENDERER=software";
    return false;
  }
  if (forced && std::strcmp(forced, "accelerated") == 0) {
    why = "KANATOBI_RENDERER=accelerated";
    return true;
  }
  bool gpu = HasRenderNode();
  why = gpu ? "DRI render node present" : "no DRI render node";
  return gpu;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  // Straight into the window surface, no GL texture in between.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  std::string why;
  SDL_Renderer* renderer = nullptr;
  if (WantAccelerated(why)) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) why += ", accelerated renderer failed (" + SdlError() + ")";
  }
  if (!renderer) renderer = CreateSoftwareRenderer(window);
  if (!renderer) {
    LogLine("renderer: none (" + SdlError() + ")");
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) {
    // A renderer that cannot describe itself still draws; what the failed call
    // left in `info` means nothing, so the widest texture is our own guess.
    screen.maxTextureWidth = kDefaultMaxTexture;
    LogLine("renderer: made, but it cannot describe itself (" + SdlError() + "); textures up to " +
            std::to_string(kDefaultMaxTexture) + " wide (" + why + ")");
    return renderer;
  }
  screen.maxTextureWidth = info.max_texture_width > 0 ? info.max_texture_width : kDefaultMaxTexture;
  bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  screen.softwareRenderer = software;
  bool vsync = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  LogLine(std::string("renderer: ") + (info.name ? info.name : "unnamed") +
          (software ? " into the window surface" : "") + (vsync ? ", vsync" : ", no vsync") + " (" + why +
          ")");
  return renderer;
}

void ApplyWindowSettings() {
  SDL_SetWindowTitle(screen.window, settings.title.c_str());
  if (settings.iconResource != kNoIcon) ApplyIcon(screen.window, settings.iconResource);
  SDL_ShowCursor(settings.cursorShown ? SDL_ENABLE : SDL_DISABLE);
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no display
// answers; a window nobody can see is no window, unless asked for by name.
bool Headless(const char* driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return ShowsNothing(driver) && !(asked && std::strcmp(asked, driver) == 0);
}

// What a player can do about a missing display: the variables that name one.
std::string NoDisplayWhy() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wayland && *wayland)) return "no display (DISPLAY is not set)";
  std::string why = "no display (";
  if (x && *x) why += std::string("DISPLAY=") + x;
  if (wayland && *wayland) why += std::string(x && *x ? ", " : "") + "WAYLAND_DISPLAY=" + wayland;
  return why + " does not answer)";
}

// libwayland-client writes its complaints ("XDG_RUNTIME_DIR is invalid or not
// set") to the error stream while SDL looks for a display; they go to Log.txt.
// SDL loads the library itself, so the handler is set through the same library.
void FromWayland(const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  std::string line = text;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  LogLine("Wayland: " + line);
}

void QuietWayland() {
  static void* wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (!wayland) return;
  using Handler = void (*)(const char*, va_list);
  using SetHandler = void (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(wayland, "wl_log_set_handler_client"))) set(FromWayland);
}

void CloseScreen() {
  EndDrawList();
  if (screen.renderer) SDL_DestroyRenderer(screen.renderer);
  if (screen.window) SDL_DestroyWindow(screen.window);
  screen = Screen{};
}

}  // namespace

bool ShowsNothing(const char* driver) {
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

bool StartVideo(std::string& why) {
  CaptureSdlLog();
  QuietWayland();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = SdlError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (Headless(driver)) {
    why = NoDisplayWhy();
    LogLine(std::string("video: SDL found only its ") + driver + " driver");
    StopVideo();
    return false;
  }
  return true;
}

void StopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

SDL_Window* Window() { return screen.window; }
SDL_Renderer* Renderer() { return screen.renderer; }
int MaxTextureWidth() { return screen.maxTextureWidth; }
bool SoftwareRenderer() { return screen.softwareRenderer; }
long long FrameNumber() { return screen.frame; }
std::string SdlError() { return SDL_GetError(); }

}  // namespace kit_sdl

using kit_sdl::screen;
using kit_sdl::settings;

int SetWindowTitle(const char* text) {
  settings.title = kit_sdl::ToUtf8(text);
  if (screen.window) SDL_SetWindowTitle(screen.window, settings.title.c_str());
  return 0;
}

int SetWindowIconResource(int resourceId) {
  settings.iconResource = resourceId;
  if (screen.window) return kit_sdl::ApplyIcon(screen.window, resourceId) ? 0 : -1;
  return 0;
}

int SetScreenMode(int width, int height, int, int) {
  if (width <= 0 || height <= 0) return -1;
  settings.width = width;
  settings.height = height;
  if (screen.window) SDL_SetWindowSize(screen.window, width, height);
  if (screen.renderer) SDL_RenderSetLogicalSize(screen.renderer, width, height);
  kit_sdl::RedrawNextFrame();
  return 0;
}

int ChangeWindowMode(int windowed) {
  settings.windowed = windowed != 0;
  if (screen.window) SDL_SetWindowFullscreen(screen.window, settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  kit_sdl::RedrawNextFrame();
  return 0;
}

namespace kit_sdl {
namespace {

// A start that fails is told on the error stream as well as in Log.txt: a player
// who started the game from a terminal would otherwise see nothing happen.
int StartFailed(const std::string& why) {
  LogLine("no window: " + why);
  std::fprintf(stderr, "kanatobi: cannot open the window: %s\n", why.c_str());
  std::fflush(stderr);
  CloseLog();  // a kit that did not start holds nothing open
  return -1;
}

}  // namespace
}  // namespace kit_sdl

int StartKit() {
  if (screen.window) return 0;
  kit_sdl::LogLine("kit start");
  std::string why;
  if (!kit_sdl::StartVideo(why)) return kit_sdl::StartFailed(why);
  Uint32 flags = SDL_WINDOW_SHOWN | (settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  screen.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags);
  if (screen.window) screen.renderer = kit_sdl::CreateRenderer(screen.window);
  if (!screen.renderer) {
    why = kit_sdl::SdlError();
    kit_sdl::CloseScreen();
    kit_sdl::StopVideo();
    return kit_sdl::StartFailed(why);
  }
  kit_sdl::LogLine("window " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
                   " on video driver " + SDL_GetCurrentVideoDriver());
  // Fullscreen on a larger desktop keeps the game's picture and scales it.
  SDL_RenderSetLogicalSize(screen.renderer, settings.width, settings.height);
  kit_sdl::ApplyWindowSettings();
  kit_sdl::StartInput();
  kit_sdl::StartSound();
  kit_sdl::StartText();
  kit_sdl::StartDrawList();
  return 0;
}

int EndKit() {
  if (!screen.window) {
    kit_sdl::CloseLog();  // a message box may have written to it
    return 0;
  }
  kit_sdl::EndText();
  kit_sdl::EndImages();
  kit_sdl::EndSound();
  kit_sdl::EndInput();
  kit_sdl::CloseScreen();
  IMG_Quit();
  kit_sdl::StopVideo();
  SDL_Quit();
  kit_sdl::LogLine("kit end");
  kit_sdl::CloseLog();
  return 0;
}

int SetCursorShown(int shown) {
  settings.cursorShown = shown != 0;
  if (screen.window) SDL_ShowCursor(settings.cursorShown ? SDL_ENABLE : SDL_DISABLE);
  return 0;
}

int MoveCursorTo(int x, int y) {
  if (!screen.window) return -1;
  SDL_WarpMouseInWindow(screen.window, x, y);
  return 0;
}

int SetDrawTarget(int target) {
  if (target != kit_sdl::kBackScreen || !screen.renderer) return -1;
  return SDL_SetRenderTarget(screen.renderer, nullptr) == 0 ? 0 : -1;
}

int ClearDrawTarget() {
  if (!screen.renderer) return -1;
  ++screen.frame;
  kit_sdl::BeginFrame();
  return 0;
}

int PresentFrame() {
  if (!screen.renderer) return -1;
  kit_sdl::FinishFrame();
  kit_sdl::TextFrameDone();
  return 0;
}
