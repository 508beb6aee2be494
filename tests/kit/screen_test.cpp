// The window: settings kept until StartKit, the Shift-JIS title, the icon, the
// log, and what happens without a display; the message box with and without one.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "kit/kit.h"
#include "kit/sdl/icon_table.h"
#include "kit/sdl/probe.h"
#include "kit/win.h"
#include "kit_fixture.h"
// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace kit_test {
namespace {

const char* const kTitleShiftJis = "\x83\x4A\x83\x69\x83\x67\x83\x72\x83\x51\x81\x5B\x83\x80";

class NoDisplay : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
  }
};

// No display at all, and one named that no server answers (as when it has gone away).
struct Missing {
  const char* name;
  const char* display;  // nullptr: DISPLAY not set
  const char* said;     // the one line on the error stream
};
void PrintTo(const Missing& m, std::ostream* out) { *out << m.name; }

class NoDisplayAtStart : public NoDisplay, public ::testing::WithParamInterface<Missing> {};

TEST_P(NoDisplayAtStart, StartKitGivesMinusOneAndSaysWhyInOneLineAndInTheLog) {
  if (GetParam().display) setenv("DISPLAY", GetParam().display, 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(StartKit(), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().said);
  EXPECT_EQ(kit_sdl::probe::Window(), nullptr);
  std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find("kit start"), std::string::npos) << log;
  EXPECT_NE(log.find("no window: no display"), std::string::npos) << log;
  // Nothing that needs the window works, and nothing crashes.
  EXPECT_EQ(LoadImageFile("missing.png", 0), -1);
  EXPECT_EQ(DrawStringDefault(0, 0, "a", 0, 0), -1);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(ClearDrawTarget(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    NoDisplayAtStart, NoDisplayAtStart,
    ::testing::Values(Missing{"NotSet", nullptr, "kanatobi: cannot open the window: no display (DISPLAY is not set)\n"},
                      Missing{"NoServer", ":64999",
                              "kanatobi: cannot open the window: no display (DISPLAY=:64999 does not answer)\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// zenity, which SDL would try first for a box without a video subsystem, is on
// the machine (scripts/setup installs it, as GNOME desktops have it): its GTK
// warning must not reach the error stream in place of the text.
TEST_F(NoDisplay, MessageBoxWritesItsTextAloneToTheErrorStream) {
  ASSERT_EQ(std::system("command -v zenity >/dev/null"), 0) << "zenity missing: scripts/setup installs it";
  for (const char* display : {static_cast<const char*>(nullptr), ":64999"}) {
    if (display) setenv("DISPLAY", display, 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "LOAD FILE ERROR", "MESSAGE", MB_OK), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "LOAD FILE ERROR\n") << (display ? display : "unset");
  }
  EXPECT_NE(ReadFile("Log.txt").find("message box not shown: no display"), std::string::npos);
}

TEST_F(NoDisplay, SleepWorksWithoutTheKit) {
  int before = GetMilliseconds();
  Sleep(20);
  EXPECT_GE(GetMilliseconds() - before, 20);
}

class Screen : public KitTest {};

TEST_F(Screen, ShiftJisTitleGivenBeforeStartShowsInUtf8) {
  SetWindowTitle(kTitleShiftJis);  // as the game does: title first, UTF-8 later
  SetCharEncoding(65001);
  ASSERT_EQ(StartKit(), 0);
  EXPECT_STREQ(SDL_GetWindowTitle(kit_sdl::probe::Window()), "カナトビゲーム");
  XClient x;
  ASSERT_NE(x.display(), nullptr);
  EXPECT_EQ(x.Property(x.GameWindow(), "_NET_WM_NAME"), "カナトビゲーム");
}

TEST_F(Screen, TitleSetWhileRunningIsReadInTheCurrentCode) {
  ASSERT_EQ(StartKit(), 0);
  SetCharEncoding(65001);
  SetWindowTitle("カナ");
  EXPECT_STREQ(SDL_GetWindowTitle(kit_sdl::probe::Window()), "カナ");
}

TEST_F(Screen, ScreenModeBeforeStartSizesTheWindow) {
  struct Mode {
    int w, h;
  };
  for (Mode mode : {Mode{800, 500}, Mode{640, 480}}) {
    SetScreenMode(mode.w, mode.h, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(StartKit(), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(kit_sdl::probe::Window(), &w, &h);
    EXPECT_EQ(w, mode.w);
    EXPECT_EQ(h, mode.h);
    Screenshot shot;
    EXPECT_EQ(shot.width, mode.w);
    EXPECT_EQ(shot.height, mode.h);
    EndKit();
  }
  SetScreenMode(800, 500, 32, 60);
}

TEST_F(Screen, LogNamesStartRendererAndEnd) {
  ASSERT_EQ(StartKit(), 0);
  std::string renderer = kit_sdl::probe::RendererName();
  EndKit();
  std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find("kit start"), std::string::npos) << log;
  EXPECT_NE(log.find("renderer: " + renderer), std::string::npos) << log;
  EXPECT_NE(log.find("kit end"), std::string::npos) << log;
  // No render node under Xvfb here, so unless told otherwise the kit draws in software.
  if (!std::getenv("KANATOBI_RENDERER") && !std::filesystem::exists("/dev/dri")) {
    EXPECT_EQ(renderer, "software");
  }
}

TEST_F(Screen, ErrorStreamStaysTheGamesOwn) {
  // The machine's own audio driver this time: without a sound card alsa-lib
  // complains, and that belongs in Log.txt.
  unsetenv("SDL_AUDIODRIVER");
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(LoadImageFile("missing.png", 0), -1);
  EXPECT_EQ(LoadSoundFile("missing.mp3", 3, -1), -1);
  ClearDrawTarget();
  DrawStringDefault(0, 0, "\x83\x4A", 0xFFFFFF, 0);
  PresentFrame();
  PumpMessages();
  EndKit();
  std::string errors = ::testing::internal::GetCapturedStderr();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  EXPECT_EQ(errors, "");
}

TEST_F(Screen, KitStartsAgainAfterItsEnd) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(StartKit(), 0);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(ClearDrawTarget(), 0);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(EndKit(), 0);
  }
}

TEST_F(Screen, IconResourceGivesTheWindowAnIconWhenTheBuildHasOne) {
  SetWindowIconResource(101);
  ASSERT_EQ(StartKit(), 0);
  XClient x;
  std::string icon = x.Property(x.GameWindow(), "_NET_WM_ICON");
  bool embedded = false;
  for (const auto& image : kit_sdl::IconImages()) embedded = embedded || image.resourceId == 101;
  if (!embedded) {
    // A build without icon images is no failure: the window just has none.
    EXPECT_EQ(SetWindowIconResource(101), -1);
    GTEST_SKIP() << "no icon images under res/icon in this build";
  }
  ASSERT_GE(icon.size(), 2 * sizeof(long));
  const long* words = reinterpret_cast<const long*>(icon.data());
  EXPECT_TRUE(words[0] == 48 || words[0] == 32) << words[0];
  EXPECT_EQ(words[0], words[1]);
  EXPECT_EQ(SetWindowIconResource(101), 0);
}

TEST_F(Screen, UnknownIconResourceFailsQuietly) {
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(SetWindowIconResource(999), -1);
  EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(Screen, CursorAndTargetCallsWork) {
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(SetCursorShown(0), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(MoveCursorTo(0, 0), 0);
  EXPECT_EQ(SeedKitRandom(10), 0);
  EXPECT_EQ(SetDrawTarget(-2), 0);
  EXPECT_EQ(SetDrawTarget(5), -1);
}

// The box is closed from another process, as a player would: SDL shows it from a
// forked child, and a thread of ours talking to the X server at that moment could
// leave a lock taken in the child. The closer finds the box by its caption
// (xprop reads the UTF-8 _NET_WM_NAME), focuses it and sends Return until it is gone.
const char* const kCloser = R"(
for i in $(seq 150); do
  [ -f done ] && exit 0
  for wid in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    if xprop -id "$wid" _NET_WM_NAME 2>/dev/null | grep -q '"メッセージ"'; then
      echo "$wid" > seen
      sleep 0.2
      xdotool windowfocus --sync "$wid" key Return 2>/dev/null
    fi
  done
  sleep 0.1
done
)";

TEST(MessageBox, ShowsCaptionAndClosesOnReturn) {
  SetCharEncoding(932);
  std::filesystem::remove("seen");
  std::filesystem::remove("done");
  WriteBytes("closer.sh", kCloser);
  ASSERT_EQ(std::system("sh closer.sh >/dev/null 2>&1 &"), 0);
  // "メッセージ" in Shift-JIS, as the kit reads it before UTF-8 is chosen.
  int pressed = MessageBoxA(nullptr, "LOAD FILE ERROR", "\x83\x81\x83\x62\x83\x5A\x81\x5B\x83\x57", MB_OK);
  WriteBytes("done", "");
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(std::filesystem::exists("seen")) << "no window with the caption in UTF-8";
}

}  // namespace
}  // namespace kit_test
