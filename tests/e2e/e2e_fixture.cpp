// The helpers of e2e_fixture.h: pictures, scenes, the program's process and the X client.
#include "e2e_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

// Start hands this process's own environment on to the game, read entry by entry from here.
extern char** environ;

namespace e2e {

// Lets assertion messages show a colour as rgb(r, g, b). A pixel read from outside a picture
// prints as rgb(-1, -1, -1).
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// --- pictures ---

Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u) {}

// Converts to ARGB8888 so that each pixel is one 32-bit word with alpha in the top byte and red,
// green and blue below, the layout At, Alpha and Set use. Any failure to read or convert gives an
// empty picture.
Picture Picture::Load(const std::filesystem::path& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return {};
  Picture p(argb->w, argb->h);
  for (int y = 0; y < argb->h; ++y) {
    // Rows are found through the surface's pitch in bytes, because a row may be padded beyond w
    // times 4 bytes.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(argb->pixels) +
                                                             y * argb->pitch);
    std::copy(row, row + argb->w, p.pixels_.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
  }
  SDL_FreeSurface(argb);
  return p;
}

// Outside the picture every channel is -1. No real channel is -1, so such a pixel never passes the
// 235 test in WhitePixels.
Rgb Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
  const std::uint32_t p =
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  // For example, 0xFFC828A0 unpacks to (200, 40, 160).
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

// Outside the picture the alpha is 0, so Blend treats any part of a sprite that lies beyond its
// source as transparent.
int Picture::Alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return static_cast<int>(
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] >>
      24);
}

// Writes outside the picture are dropped without notice, which lets Blend and Cut run over edges.
void Picture::Set(int x, int y, Rgb c, int alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
      (static_cast<std::uint32_t>(alpha) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
      (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

// The result is always w by h. Alpha is copied along with colour, so a cut sprite keeps its
// transparency when it is blended later.
Picture Picture::Cut(int x, int y, int w, int h) const {
  Picture out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, At(x + i, y + j), Alpha(x + i, y + j));
  return out;
}

// Source-over blending with rounding. With a = 128, a white sprite pixel over black gives (255 *
// 128 + 0 + 127) / 255 = 128, and a = 255 gives the sprite's channel exactly. Pixels with alpha 0
// and pixels beyond this picture are skipped.
void Picture::Blend(const Picture& sprite, int x, int y) {
  for (int j = 0; j < sprite.height(); ++j)
    for (int i = 0; i < sprite.width(); ++i) {
      const int a = sprite.Alpha(i, j);
      if (a == 0 || x + i < 0 || y + j < 0 || x + i >= width_ || y + j >= height_) continue;
      const Rgb s = sprite.At(i, j), d = At(x + i, y + j);
      auto mix = [a](int sc, int dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
      Set(x + i, y + j, {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b)});
    }
}

// The alpha bytes are forced to 255 in a copy, so the file shows the colours that Compare looks
// at, whatever alpha blending left behind. An empty picture saves nothing and returns false.
bool Picture::Save(const std::filesystem::path& png) const {
  if (empty()) return false;
  std::vector<std::uint32_t> opaque(pixels_);
  for (auto& p : opaque) p |= 0xFF000000u;
  // The surface borrows the copy's memory without owning it, so the copy must outlive the surface
  // until it is freed below.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), width_, height_, 32, width_ * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  const bool saved = IMG_SavePNG(surface, png.c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

// Ranges are inclusive: a box of {10, 20, 3, 2} prints as x 10..12, y 20..21.
std::string Difference::Describe() const {
  std::ostringstream out;
  out << count << " pixels differ (largest channel difference " << maxChannel << ") within x " << box.x
      << ".." << box.x + box.w - 1 << ", y " << box.y << ".." << box.y + box.h - 1;
  return out.str();
}

namespace {

// Pictures of different sizes give a count of -1 and no pixel check. Otherwise a pixel counts as
// different when any channel differs by more than tolerance, and pixels inside any ignored
// rectangle are skipped. The box grows to hold every differing pixel.
Difference Diff(const Picture& a, const Picture& b, const Rect& region, int tolerance,
                const std::vector<Rect>& ignored) {
  Difference d;
  if (a.width() != b.width() || a.height() != b.height()) {
    d.count = -1;
    return d;
  }
  // The starting corners lie outside the region on purpose, so the first hit replaces them. The
  // box is set only when something differed.
  int x0 = region.x + region.w, y0 = region.y + region.h, x1 = region.x - 1, y1 = region.y - 1;
  // The region is clipped to a's size; b has the same size by the check above.
  for (int y = std::max(0, region.y); y < std::min(a.height(), region.y + region.h); ++y)
    for (int x = std::max(0, region.x); x < std::min(a.width(), region.x + region.w); ++x) {
      if (std::any_of(ignored.begin(), ignored.end(), [&](const Rect& r) { return r.Contains(x, y); }))
        continue;
      const Rgb p = a.At(x, y), q = b.At(x, y);
      // The largest channel gap decides: (10, 20, 30) against (12, 25, 29) gives 5. That pixel
      // counts with tolerance 4 but not with tolerance 5.
      const int worst = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      if (worst <= tolerance) continue;
      ++d.count;
      d.maxChannel = std::max(d.maxChannel, worst);
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  if (d.count > 0) d.box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return d;
}

}  // namespace

// Compares whole pictures, for example a shot against a scene with the text boxes left out.
Difference Compare(const Picture& a, const Picture& b, int tolerance, const std::vector<Rect>& ignored) {
  return Diff(a, b, {0, 0, a.width(), a.height()}, tolerance, ignored);
}

// Compares only one region, such as the runner's box in RunnerAt, with nothing left out.
Difference CompareIn(const Picture& a, const Picture& b, const Rect& region, int tolerance) {
  return Diff(a, b, region, tolerance, {});
}

// A pixel is white when all three channels are 235 or more. The region is not clipped, but pixels
// outside the picture read -1 and so never count.
int WhitePixels(const Picture& p, const Rect& region) {
  int n = 0;
  for (int y = region.y; y < region.y + region.h; ++y)
    for (int x = region.x; x < region.x + region.w; ++x) {
      const Rgb c = p.At(x, y);
      n += c.r >= 235 && c.g >= 235 && c.b >= 235;
    }
  return n;
}

// --- scenes ---

namespace {

// The side of a floor tile, both in the sprite sheet and on screen.
constexpr int kTileSize = 32;
// The top row of the floor on screen.
constexpr int kFloorY = 260;
// The number of middle floor tiles laid between the two pairs of end tiles.
constexpr int kCourseTiles = 21;

}  // namespace

// A missing or unreadable file leaves the matching picture empty.
Scenes::Scenes(const std::filesystem::path& dataDir)
    : sheet_(Picture::Load(dataDir / "pattern.png")), background_(Picture::Load(dataDir / "back2.png")) {}

// The runner frames are 48 by 64 and lie side by side along the top of the sheet, so frame 2
// starts at x 96.
Picture Scenes::RunnerFrame(int frame) const { return sheet_.Cut(48 * frame, 0, 48, 64); }

// Sprite numbers start at 6, with nine tiles to a row from y 64. Sprite 9 is cut at (96, 64) and
// sprite 15 at (0, 96).
Picture Scenes::Tile(int sprite) const {
  const int i = sprite - 6;
  return sheet_.Cut(kTileSize * (i % 9), 64 + kTileSize * (i / 9), kTileSize, kTileSize);
}

// The canvas starts opaque black from the constructor, so any transparency in back2.png shows
// black, as it would on screen.
Picture Scenes::Stage() const {
  Picture p(800, 500);
  p.Blend(background_, 0, 0);
  // Both floor ends, then the 21 tiles from the right, every odd one 2 pixels lower.
  p.Blend(Tile(6), 0, kFloorY);
  p.Blend(Tile(8), 32, kFloorY);
  p.Blend(Tile(8), 736, kFloorY);
  p.Blend(Tile(7), 768, kFloorY);
  // Tile i = 0 lands at x 704 and tile i = 20 at x 64, which fills the gap between the end tiles
  // at 32 and 736. Odd tiles sit at y 262.
  for (int i = 0; i < kCourseTiles; ++i) p.Blend(Tile(9), 704 - kTileSize * i, kFloorY + (i % 2 ? 2 : 0));
  return p;
}

// The runner's 64-pixel frame at y 196 ends exactly on the floor at 260.
Picture Scenes::Title() const {
  Picture p = Stage();
  p.Blend(RunnerFrame(0), 720, 196);
  return p;
}

// --- the program ---

std::string LeakOptions(bool withoutKitEnd) {
  // KANATOBI_E2E_DIR comes from the build and names the directory that holds both suppression
  // files. print_suppressions=0 keeps the leak report free of the list of what was suppressed.
  const std::filesystem::path dir = KANATOBI_E2E_DIR;
  return "suppressions=" + (dir / (withoutKitEnd ? "lsan_without_kit_end.supp" : "lsan.supp")).string() +
         ":print_suppressions=0";
}

// Both paths are fixed when the build compiles this file.
std::filesystem::path ProgramPath() { return KANATOBI_PROGRAM; }
std::filesystem::path DataDir() { return KANATOBI_DATA; }

namespace {

// A file that is missing or cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// mkdtemp fills in the XXXXXX inside the string itself, which is why the string's mutable data()
// is passed. An unset or empty TMPDIR falls back to /tmp, and failure throws.
std::filesystem::path MakeTempDir(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  return pattern;
}

// Each test works on its own copy of the data, so spoiling a file never touches the data
// directory. Only regular files are copied, and subdirectories are left out.
Game::Game() : dir_(MakeTempDir("kanatobi-e2e-")) {
  for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
}

// A game whose exit was never seen by Running is killed and reaped here. The directory is kept
// when KANATOBI_E2E_KEEP is set and not empty, and a failed removal is ignored so the destructor
// cannot throw.
Game::~Game() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  const char* keep = std::getenv("KANATOBI_E2E_KEEP");
  if (!(keep && *keep)) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

// The temporary stream closes, and so flushes, at the end of the statement, before Write returns.
void Game::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
}

// A name that is not there is no error.
void Game::Remove(const std::string& name) const { std::filesystem::remove(dir_ / name); }

// The environment is built in layers, with later ones winning: this process's own, then audio sent
// to a file, then a default LSAN_OPTIONS only when none was inherited, then the caller's env. So
// an LSAN_OPTIONS passed by a test, as BadFile does, beats both the inherited and the default one.
void Game::Start(const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> all;
  // Entries without '=' are dropped. The map keeps one value per name and yields the names in
  // sorted order.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  all["SDL_AUDIODRIVER"] = "disk";
  all["SDL_DISKAUDIOFILE"] = (dir_ / "audio.raw").string();
  // For a sanitized build: the system libraries' own leaks at exit are not ours.
  if (!all.count("LSAN_OPTIONS")) all["LSAN_OPTIONS"] = LeakOptions(false);
  for (const auto& [name, value] : env) all[name] = value;
  // entries is filled completely before any pointer into it is taken, so those pointers stay valid
  // until execve.
  std::vector<std::string> entries;
  for (const auto& [name, value] : all) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // Every string is prepared before fork, so the child only opens files, redirects, changes
  // directory and calls exec.
  const std::string program = ProgramPath().string();
  const std::string errFile = (dir_ / "stderr.txt").string(), outFile = (dir_ / "stdout.txt").string();
  const std::string workDir = dir_.string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

  pid_ = fork();
  if (pid_ == 0) {
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit code 126 means the output files or the working directory could not be set up, and 127
    // means exec failed. Running records either one like any other exit.
    if (err < 0 || out < 0 || chdir(workDir.c_str()) != 0) _exit(126);
    dup2(err, 2);
    dup2(out, 1);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  // A failed fork only ends Start. Callers see it through HasFatalFailure.
  ASSERT_GT(pid_, 0) << "fork failed";
}

// The child is reaped once, and status_ then holds its exit code, or 128 plus the signal number,
// so SIGKILL gives 137. After that the call returns false without calling waitpid again.
bool Game::Running() {
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

// Polls every 10 ms. The last call catches an exit that happens during the final sleep. A game
// still running at the deadline gives an empty optional.
std::optional<int> Game::WaitForExit(Ms timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (Running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(Ms(10));
  Running();
  return status_;
}

// Each call reads the file afresh, so it shows whatever the game has written so far.
std::string Game::Stderr() const { return ReadAll(dir_ / "stderr.txt"); }
std::string Game::Log() const { return ReadAll(dir_ / "Log.txt"); }
// Counts lines, not occurrences: a line holding part twice counts once.
int Game::LogLinesWith(const std::string& part) const {
  std::istringstream in(Log());
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}
// The raw bytes that SDL's disk audio driver wrote to the file Start named.
std::string Game::Audio() const { return ReadAll(dir_ / "audio.raw"); }

// Reads the bytes as signed 16-bit little-endian samples. The start is rounded down to an even
// offset so it falls on a sample boundary, and a trailing odd byte is skipped. For example, 0x00
// 0x80 is -32768, which counts as 32768.
int Loudest(const std::string& audio, std::size_t from) {
  int loudest = 0;
  for (std::size_t i = from & ~std::size_t{1}; i + 1 < audio.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(audio[i]) |
                                                  (static_cast<unsigned char>(audio[i + 1]) << 8));
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  return loudest;
}

// --- the X server ---

namespace {

// Returning 0 keeps X errors, such as asking about a window that is already gone, from ending the
// test process, which Xlib's default handler would do.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// display_ stays null when no X server can be reached, and the handler is installed only when one
// can.
XClient::XClient() : display_(XOpenDisplay(nullptr)) {
  if (display_) XSetErrorHandler(IgnoreXErrors);
}

XClient::~XClient() {
  if (display_) XCloseDisplay(display_);
}

// Lists the root window's direct children. A failed query gives an empty list.
std::vector<XWindow> XClient::TopLevelWindows() {
  std::vector<XWindow> out;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) && children) {
    out.assign(children, children + count);
    XFree(children);
  }
  return out;
}

// Reads up to 1 << 20 32-bit units of the property, of any type. A property that is absent, or a
// call that fails, gives an empty string.
std::string XClient::Property(XWindow window, const char* name) {
  const Atom atom = XInternAtom(display_, name, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, atom, 0, 1 << 20, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success ||
      !data)
    return {};
  // Xlib hands 32-bit items over as longs.
  const std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  // For example, three 32-bit items fill 24 bytes on a system where long is 8 bytes.
  std::string value(reinterpret_cast<char*>(data), count * itemSize);
  XFree(data);
  return value;
}

// Reinterprets the bytes as the longs Xlib delivered. Any partial item at the end is dropped.
std::vector<unsigned long> XClient::CardinalProperty(XWindow window, const char* name) {
  const std::string raw = Property(window, name);
  std::vector<unsigned long> out(raw.size() / sizeof(unsigned long));
  std::memcpy(out.data(), raw.data(), out.size() * sizeof(unsigned long));
  return out;
}

// The position is relative to the window's parent. A call that fails, as it does for a window that
// has been destroyed, gives an all-zero rectangle, so a width of 0 can be taken to mean the window
// is gone.
Rect XClient::Geometry(XWindow window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display_, window, &a)) return {0, 0, 0, 0};
  return {a.x, a.y, a.width, a.height};
}

// The do-while looks at least once, even with a zero timeout. Only a window that is mapped and
// viewable, and whose property exactly equals name, is returned. The search repeats every 20 ms.
XWindow XClient::WaitForWindow(const std::string& name, Ms timeout, const char* property) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    for (XWindow w : TopLevelWindows()) {
      if (Property(w, property) != name) continue;
      XWindowAttributes a{};
      if (XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable) return w;
    }
    std::this_thread::sleep_for(Ms(20));
  } while (std::chrono::steady_clock::now() < end);
  return 0;
}

// Up to 100 tries, 20 ms apart. XSync makes the server act on the request before the focus is read
// back. With RevertToPointerRoot, the focus goes to whatever window is under the pointer once the
// focused window disappears.
bool XClient::Focus(XWindow window) {
  for (int i = 0; i < 100; ++i) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == window) {
      std::this_thread::sleep_for(Ms(100));  // a few frames for SDL to take the FocusIn
      return true;
    }
    std::this_thread::sleep_for(Ms(20));
  }
  return false;
}

// The result may be one of X's special focus values rather than a real window.
XWindow XClient::FocusedWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

// Screen -1 is XTest's way of saying the current screen.
void XClient::MovePointer(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

// All the keys go down together, are held, and then come up together, so several keysyms make a
// chord.
void XClient::Press(std::vector<unsigned long> keysyms, Ms hold, Ms after) {
  std::vector<unsigned int> codes;
  for (unsigned long sym : keysyms) {
    const KeyCode code = XKeysymToKeycode(display_, sym);
    if (code == 0) ADD_FAILURE() << "no key code for keysym 0x" << std::hex << sym;
    codes.push_back(code);
  }
  for (unsigned int code : codes) XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(hold);
  for (unsigned int code : codes) XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(after);
}

// One Press per character, each with the default hold and pause.
void XClient::Type(const std::string& letters) {
  for (char c : letters) Press({key::Letter(c)});
}

// Sends WM_DELETE_WINDOW the way a window manager asks a client to close. The window closes only
// if its client acts on that request.
void XClient::Close(XWindow window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

namespace {

// Reads the area from the server and scales each channel from its visual mask to the range 0 to
// 255. For a 5-bit red mask 0xF800, a raw value of 16 gives 16 * 255 / 31 = 131, while an 8-bit
// mask keeps the value as it is. If no image comes back, the result is an empty picture.
Picture PictureOf(Display* display, Drawable drawable, const Rect& area) {
  XImage* image = XGetImage(display, drawable, area.x, area.y, static_cast<unsigned>(area.w),
                            static_cast<unsigned>(area.h), AllPlanes, ZPixmap);
  if (!image) return {};
  Picture p(area.w, area.h);
  auto channel = [](unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long bits = mask >> shift;
    return static_cast<int>(((pixel >> shift) & bits) * 255 / bits);
  };
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      p.Set(x, y,
            {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
             channel(pixel, image->blue_mask)});
    }
  XDestroyImage(image);
  return p;
}

}  // namespace

// A window that is unmapped or gone gives an empty picture. Otherwise the shot covers the whole
// window at its own size.
Picture XClient::Shot(XWindow window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display_, window, &a) || a.map_state != IsViewable) return {};
  return PictureOf(display_, window, {0, 0, a.width, a.height});
}

// Reads from the root window, so the shot shows what the screen shows in that area, including any
// other window lying on top.
Picture XClient::ScreenShot(const Rect& area) {
  return PictureOf(display_, DefaultRootWindow(display_), area);
}

// Takes at least one shot. Empty shots never satisfy done, and the first shot that does is
// returned. A new shot is taken about every 30 ms.
std::optional<Picture> XClient::WaitForShot(XWindow window, const std::function<bool(const Picture&)>& done,
                                            Ms timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    Picture shot = Shot(window);
    if (!shot.empty() && done(shot)) return shot;
    std::this_thread::sleep_for(Ms(30));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// --- the test ---

void E2eTest::SetUp() {
  // A failed ASSERT in SetUp stops the test before its body runs.
  ASSERT_TRUE(x.ok()) << "no X server (run under tests/with_xvfb)";
  ASSERT_TRUE(scenes.ok()) << "cannot read pattern.png and back2.png in " << DataDir();
  ASSERT_TRUE(std::filesystem::exists(ProgramPath())) << ProgramPath();
  // White in a text's box is taken for the text: the background must have none there.
  const Picture stage = scenes.Stage();
  // Every check of whether a text shows rests on counts of white pixels, so the bare stage must
  // have none in any text box.
  for (const Rect& r : {text::kTitle, text::kLevelLine, text::kStart, text::kGoalIn, text::kPushR,
                        text::kQuestion, text::kAnswer, text::kDisplay, text::kEntry, text::kOption})
    ASSERT_EQ(WhitePixels(stage, r), 0)
        << "back2.png is white where a text stands, at (" << r.x << ", " << r.y << ")";
}

// The title scene is built once for the whole process and then reused. A shot passes when
// everything outside the three text boxes matches the scene, and each of those boxes holds more
// than 100 white pixels.
bool E2eTest::TitleShows(const Picture& shot) const {
  static const Picture title = scenes.Title();
  return Compare(shot, title, kTolerance, {text::kTitle, text::kLevelLine, text::kStart}).count == 0 &&
         WhitePixels(shot, text::kTitle) > 100 && WhitePixels(shot, text::kLevelLine) > 100 &&
         WhitePixels(shot, text::kStart) > 100;
}

// Tries each of the six frames at (x0, y0) and compares only the runner's 48 by 64 box, so any
// frame of the run cycle is enough.
bool E2eTest::RunnerAt(const Picture& shot, int x0, int y0) const {
  static const Picture stage = scenes.Stage();
  for (int frame = 0; frame < 6; ++frame) {
    Picture expected = stage;
    expected.Blend(scenes.RunnerFrame(frame), x0, y0);
    if (CompareIn(shot, expected, {x0, y0, 48, 64}, kTolerance).count == 0) return true;
  }
  return false;
}

// The play screen is recognised by text only: white in the question and answer boxes, and none
// where the title texts stand.
bool E2eTest::PlayShows(const Picture& shot) const {
  static const Picture stage = scenes.Stage();
  return WhitePixels(shot, text::kQuestion) > 50 && WhitePixels(shot, text::kAnswer) > 50 &&
         WhitePixels(shot, text::kTitle) == 0 && WhitePixels(shot, text::kStart) == 0;
}

// Every failure here is reported as non-fatal and gives 0, so callers check the window they get
// back. A failed focus is reported but does not stop the wait for the title.
XWindow E2eTest::StartToTitle(const std::map<std::string, std::string>& env) {
  game.Start(env);
  const XWindow window = x.WaitForWindow(kWindowTitle, Ms(15000));
  if (!window) {
    ADD_FAILURE() << "no game window; stderr: " << game.Stderr() << "\nLog.txt:\n" << game.Log();
    return 0;
  }
  if (!x.Focus(window)) ADD_FAILURE() << "the game window did not take the focus";
  if (!x.WaitForShot(
          window, [&](const Picture& p) { return TitleShows(p); }, Ms(10000))) {
    const Picture shot = x.Shot(window);
    Keep(shot, "no_title");
    ADD_FAILURE() << "no title screen: "
                  << Compare(shot, scenes.Title(), kTolerance, {text::kTitle, text::kLevelLine, text::kStart})
                         .Describe();
    return 0;
  }
  return window;
}

// Does nothing unless KANATOBI_E2E_SHOTS is set and not empty. Parameterized test names contain
// '/', which becomes '_' so that each shot stays one file directly in that directory. A save that
// fails is ignored.
void E2eTest::Keep(const Picture& shot, const std::string& name) const {
  const char* dir = std::getenv("KANATOBI_E2E_SHOTS");
  if (!dir || !*dir) return;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string file =
      (info ? std::string(info->test_suite_name()) + "." + info->name() + "." : "") + name + ".png";
  for (char& c : file)
    if (c == '/') c = '_';
  shot.Save(std::filesystem::path(dir) / file);
}

}  // namespace e2e
