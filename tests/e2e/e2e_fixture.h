// Shared ground of the end-to-end tests: the real program in a private working
// directory, a client of the test's own X server that sees its windows and sends
// it real key events, screenshots, and the scene the data files say should show.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Xlib's macros (None, Bool, Status) clash with GoogleTest: only the fixture's
// own source includes it.
struct _XDisplay;

namespace e2e {

using Ms = std::chrono::milliseconds;

// --- pictures ---

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

struct Rect {
  int x, y, w, h;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// An RGB picture with an alpha channel for the sprites cut from the data files.
class Picture {
 public:
  Picture() = default;
  Picture(int width, int height);
  static Picture Load(const std::filesystem::path& png);  // empty when it cannot be read

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  Rgb At(int x, int y) const;
  int Alpha(int x, int y) const;
  void Set(int x, int y, Rgb c, int alpha = 255);
  Picture Cut(int x, int y, int w, int h) const;
  // Draws `sprite` with its top-left at (x, y), blended by its alpha, clipped.
  void Blend(const Picture& sprite, int x, int y);
  bool Save(const std::filesystem::path& png) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;  // 0xAARRGGBB
};

// Where two pictures of the same size differ by more than `tolerance` in a
// channel, outside the `ignored` rectangles.
struct Difference {
  int count = 0;
  int maxChannel = 0;
  Rect box{0, 0, 0, 0};  // bounding box of the differing pixels
  std::string Describe() const;
};
Difference Compare(const Picture& a, const Picture& b, int tolerance, const std::vector<Rect>& ignored = {});
Difference CompareIn(const Picture& a, const Picture& b, const Rect& region, int tolerance);
// Pixels in `region` that are white, or nearly so.
int WhitePixels(const Picture& p, const Rect& region);

// --- what the data files say the screens show ---

class Scenes {
 public:
  explicit Scenes(const std::filesystem::path& dataDir);
  bool ok() const { return !sheet_.empty() && !background_.empty(); }

  // The title without its texts: background, both floor ends and the 21 intact
  // tiles, the runner in its first picture at (720, 196).
  Picture Title() const;
  // Background and intact floor only.
  Picture Stage() const;
  const Picture& Background() const { return background_; }
  Picture RunnerFrame(int frame) const;  // 48 x 64, frame 0 to 5
  Picture Tile(int sprite) const;        // spriteTable entry 6 to 25

 private:
  Picture sheet_, background_;
};

// Where the screens' texts stand: a generous box around each, in which the font
// may draw anything; outside them the picture must be exactly the scene.
namespace text {
constexpr Rect kTitle{278, 142, 290, 54};      // カナトビゲーム at (285, 150)
constexpr Rect kLevelLine{278, 312, 300, 54};  // [L]evel: ... at (285, 320)
constexpr Rect kStart{292, 392, 260, 54};      // game [S]tart at (300, 400)
constexpr Rect kGoalIn{272, 142, 300, 54};     // -- GOAL IN --  at (280, 150)
constexpr Rect kPushR{292, 392, 260, 54};      // push [R] key at (300, 400)
constexpr Rect kQuestion{22, 72, 110, 54};     // Q. and the word's number at (30, 80), (65, 80)
constexpr Rect kAnswer{132, 72, 300, 54};      // the answer at (140, 80)
constexpr Rect kDisplay{432, 72, 360, 54};     // the display text at (440, 80)
constexpr Rect kEntry{132, 142, 400, 54};      // the entry at (140, 150)
constexpr Rect kOption{342, 92, 200, 54};      // OPTION at (350, 100)
}  // namespace text

// Screenshots match the scene to within this much per channel: blending rounds.
constexpr int kTolerance = 2;

// --- the program ---

// The program's exit statuses, as the README gives them.
constexpr int kExitNormal = 0, kExitNoWindow = 1, kExitLoadFailed = 2;

std::filesystem::path ProgramPath();
// LSAN_OPTIONS for a sanitized program: the system libraries' leaks at exit are
// not ours, nor, after a load failure (which skips the kit's end), SDL's.
std::string LeakOptions(bool withoutKitEnd);
std::filesystem::path DataDir();
// A new empty directory under $TMPDIR (or /tmp) whose name starts with `prefix`.
std::filesystem::path MakeTempDir(const std::string& prefix);

// One run of the real program in a fresh directory of its own, with the data
// files copied in, its sound captured by SDL's disk audio driver and its standard
// error stream kept.
class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  void Write(const std::string& name, const std::string& bytes) const;
  void Remove(const std::string& name) const;

  void Start(const std::map<std::string, std::string>& env = {});
  bool Running();
  // Waits for the program to end; its exit status, or nullopt on timeout.
  std::optional<int> WaitForExit(Ms timeout);
  pid_t pid() const { return pid_; }

  std::string Stderr() const;
  std::string Log() const;
  int LogLinesWith(const std::string& part) const;  // lines of Log.txt that hold `part`
  std::string Audio() const;  // S16LE stereo, as mixed

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Largest absolute sample of the captured sound from byte `from` on.
int Loudest(const std::string& audio, std::size_t from = 0);

// --- the X server ---

using XWindow = unsigned long;

class XClient {
 public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  bool ok() const { return display_ != nullptr; }

  // The first mapped top-level window whose `property` (_NET_WM_NAME, or WM_NAME
  // for a program that sets only that) is `name`; 0 when none shows within the timeout.
  XWindow WaitForWindow(const std::string& name, Ms timeout, const char* property = "_NET_WM_NAME");
  std::vector<XWindow> TopLevelWindows();
  std::string Property(XWindow window, const char* name);  // raw bytes of the property
  std::vector<unsigned long> CardinalProperty(XWindow window, const char* name);
  Rect Geometry(XWindow window);  // all zero once the window is gone

  // No window manager: the test gives the focus itself and checks it took.
  bool Focus(XWindow window);
  XWindow FocusedWindow();  // what has the keyboard focus now (PointerRoot is 1, none 0)
  // Moves the pointer to (x, y) of the screen, as a player's mouse does.
  void MovePointer(int x, int y);
  // Holds the keys (X keysyms) together for `hold`, then lets them go and waits
  // `after`; 60 ms is four of the game's frames.
  void Press(std::vector<unsigned long> keysyms, Ms hold = Ms(60), Ms after = Ms(60));
  void Type(const std::string& letters);  // a to z, one after the other
  void Close(XWindow window);             // as a window manager's close button does

  Picture Shot(XWindow window);
  // What the screen shows in `area`, whichever window's pixels they are (a shot of
  // a window leaves out what covers it).
  Picture ScreenShot(const Rect& area);
  // Takes screenshots until `done` holds for one; the last one, or empty on timeout.
  std::optional<Picture> WaitForShot(XWindow window, const std::function<bool(const Picture&)>& done,
                                     Ms timeout);

 private:
  _XDisplay* display_ = nullptr;
};

// Keysyms the tests use, so that they need not include Xlib.
namespace key {
constexpr unsigned long kEscape = 0xff1b, kReturn = 0xff0d, kBackspace = 0xff08;
constexpr unsigned long kF1 = 0xffbe, kF2 = 0xffbf;
constexpr unsigned long Letter(char c) { return static_cast<unsigned long>(c); }  // XK_a..XK_z are ASCII
}  // namespace key

// カナトビゲーム in UTF-8, as _NET_WM_NAME carries it.
inline const std::string kWindowTitle =
    "\xe3\x82\xab\xe3\x83\x8a\xe3\x83\x88\xe3\x83\x93\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0";

// A test with an X client, the scenes of the shipped data and a game to start.
class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Starts the game and waits for its window and its first full title; fails the
  // test when either does not come.
  XWindow StartToTitle(const std::map<std::string, std::string>& env = {});
  bool TitleShows(const Picture& shot) const;
  // The runner stands with its top-left at (x, y) in one of its six pictures.
  bool RunnerAt(const Picture& shot, int x, int y) const;
  // The play screen: the word and its number are shown, no title text.
  bool PlayShows(const Picture& shot) const;
  // Keeps the picture under $KANATOBI_E2E_SHOTS (for the README and for looking
  // at a failure); does nothing when it is not set.
  void Keep(const Picture& shot, const std::string& name) const;

  XClient x;
  Scenes scenes{DataDir()};
  Game game;
};

}  // namespace e2e
