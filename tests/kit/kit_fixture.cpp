// The helpers of kit_fixture.h.
#include "kit_fixture.h"

#include <X11/Xlib.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kit/kit.h"
#include "kit/sdl/probe.h"
#include "kit/win.h"

namespace kit_test {

// Carries out the test helpers: colour comparison, reads of the kit's back screen (saved as PNGs
// on request), small PNG, byte and log files, the per-test fixtures and an Xlib client.
// KitTest::SetUp moves each test into a fresh numbered directory and TearDown ends the kit and
// steps back out, so Log.txt and written files stay with their test. StartedKit layers the game's
// settings and StartKit on top of that. XClient keeps its own display connection, finds the kit's
// X window through SDL and fakes keys with XTest, pumping the kit through PumpUntil until SDL has
// seen map and focus changes. This operator prints a colour as rgb(r, g, b).
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// KIT_TEST_SHOTS=dir keeps every screenshot there as a PNG, to look at a failure.
Screenshot::Screenshot() {
  // The pixels are ARGB8888 words, the order At and the PNG surface below both read.
  pixels_ = kit_sdl::probe::ReadBackScreen(width, height);
  const char* keep = std::getenv("KIT_TEST_SHOTS");
  if (!keep || pixels_.empty()) return;
  static int count = 0;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The counter runs across the whole process, so shots stay distinct, e.g. dir/Name_1.png,
  // dir/Name_2.png.
  std::string name = std::string(keep) + "/" + (test ? test->name() : "shot") + "_" + std::to_string(++count) + ".png";
  // Slashes after the directory part, as in a parameterised name like
  // PressAndReleaseAreSeenAtTheNextPump/Esc, become underscores so the file lands directly in the
  // directory.
  for (char& c : name)
    if (c == '/' && &c > name.data() + std::string(keep).size()) c = '_';
  // The surface uses pixels_ in place, with rows of width * 4 bytes, so it is freed before pixels_
  // can change.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (surface) IMG_SavePNG(surface, name.c_str());
  SDL_FreeSurface(surface);
}

Rgb Screenshot::At(int x, int y) const {
  // Outside the shot the answer is {-1, -1, -1}, which no real pixel can equal.
  if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
  std::uint32_t p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  // Alpha is dropped: 0xFF102030 gives rgb(16, 32, 48).
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

void WritePng(const std::string& name, int width, int height, Rgba (*colour)(int x, int y), bool alpha) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgba c = colour(x, y);
      // Rows are found through pitch, since SDL may pad them beyond width * 4 bytes.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch);
      row[x] = (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
               (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
    }
  if (!alpha) {
    // Converting to RGB24 is what removes the alpha channel from the written file.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(surface);
    surface = rgb;
    ASSERT_NE(surface, nullptr);
  }
  ASSERT_EQ(IMG_SavePNG(surface, name.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> LogLines() {
  // Each line starts with the time of day, "hh:mm:ss.mmm ".
  constexpr std::size_t kStamp = 13;
  std::vector<std::string> lines;
  std::istringstream in(ReadFile("Log.txt"));
  for (std::string line; std::getline(in, line);)
    lines.push_back(line.size() >= kStamp ? line.substr(kStamp) : line);
  return lines;
}

int LogLinesWith(const std::string& part) {
  int count = 0;
  for (const std::string& line : LogLines()) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

void KitTest::SetUp() {
  static int count = 0;
  // The static counter gives test1, test2 and so on under the process's directory; TearDown's step
  // to the parent undoes this chdir.
  auto dir = std::filesystem::current_path() / ("test" + std::to_string(++count));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  SetCharEncoding(932);
}

void KitTest::TearDown() {
  EndKit();
  std::filesystem::current_path(std::filesystem::current_path().parent_path());
}

void StartedKit::SetUp() {
  KitTest::SetUp();
  SetScreenMode(800, 500, 32, 60);
  // Mode and window settings go in before StartKit, which reads them as it starts.
  ChangeWindowMode(1);
  SetCharEncoding(65001);
  // On failure the log written during the start is shown.
  ASSERT_EQ(StartKit(), 0) << ReadFile("Log.txt");
  SetDrawTarget(-2);
}

namespace {
// Xlib's default handler exits the process on an error; this one ignores every error, for all
// connections.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

XClient::XClient() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXErrors); }
XClient::~XClient() {
  if (display_) XCloseDisplay(display_);
}

Window XClient::GameWindow() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // 0 means no window, or SDL could not describe it.
  if (!kit_sdl::probe::Window() || !SDL_GetWindowWMInfo(kit_sdl::probe::Window(), &info)) return 0;
  return info.info.x11.window;
}

bool XClient::FocusGameWindow() {
  Window window = GameWindow();
  if (!display_ || !window) return false;
  // No window manager under Xvfb: wait for the window to be mapped, then focus it ourselves.
  bool mapped = PumpUntil([&] {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
  });
  if (!mapped) return false;
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
  // Focus counts only once a pump has let SDL process the focus event.
  return PumpUntil([] { return SDL_GetKeyboardFocus() == kit_sdl::probe::Window(); });
}

void XClient::Key(unsigned long keysym, bool down) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
  XSync(display_, False);
}

std::string XClient::Property(Window window, const char* name) {
  Atom atom = XInternAtom(display_, name, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, atom, 0, 1 << 16, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success || !data)
    return {};
  // The length is items times bytes per item: 10 items of format 8 give 10 bytes.
  std::string value(reinterpret_cast<char*>(data), count * static_cast<unsigned long>(format / 8));
  XFree(data);
  return value;
}

Rgb XClient::WindowPixel(Window window, int x, int y) {
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return {-1, -1, -1};
  unsigned long p = XGetPixel(image, 0, 0);
  auto channel = [&](unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return mask ? static_cast<int>(((p >> shift) & mask) * 255 / mask) : 0;
  };
  Rgb c{channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
  XDestroyImage(image);
  return c;
}

void PumpMessagesForTest() {
  PumpMessages();
  // The 5 ms pause makes PumpUntil's 400 rounds last about two seconds.
  Sleep(5);
}

}  // namespace kit_test
