// The game in the background: another program's window takes the focus and covers
// the game, then goes away; the game, standing still without the focus, shows its
// picture again where it was uncovered.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "e2e_fixture.h"

namespace e2e {
namespace {

// xlogo (x11-apps), a real X client of its own at the given -geometry. It goes
// away when killed, and at the latest when the test ends, however that ends.
class OtherWindow {
 public:
  explicit OtherWindow(const std::string& geometry) {
    pid_ = fork();
    if (pid_ == 0) {
      // Its complaint about an icon pixmap it cannot find is none of the test's business.
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 2);
      // No border: its window is then exactly the rectangle asked for.
      execlp("xlogo", "xlogo", "-bw", "0", "-geometry", geometry.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~OtherWindow() { Kill(); }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

using InTheBackground = E2eTest;

TEST_F(InTheBackground, UncoveredWindowShowsTheTitleAgainWithoutTheFocus) {
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  const Rect placedGame = x.Geometry(window);
  // The mouse off the game, so that the focus falling back to the pointer's
  // window when the other one goes does not land on the game.
  ASSERT_TRUE(placedGame.x > 0 && placedGame.y > 0) << "the game's window is in the screen's corner";
  x.MovePointer(0, 0);

  // Across the whole window: the runner's strip (y 196 to 259) and the floor (260 to 293).
  const Rect cover{0, 180, 800, 140};
  OtherWindow logo(std::to_string(cover.w) + "x" + std::to_string(cover.h) + "+" +
                   std::to_string(placedGame.x + cover.x) + "+" + std::to_string(placedGame.y + cover.y));
  const XWindow other = x.WaitForWindow("xlogo", Ms(5000), "WM_NAME");
  ASSERT_NE(other, 0u) << "no xlogo window (x11-apps installed?)";
  const Rect placed = x.Geometry(other);
  ASSERT_EQ(placed.x, placedGame.x + cover.x);
  ASSERT_EQ(placed.y, placedGame.y + cover.y);
  ASSERT_TRUE(x.Focus(other)) << "xlogo did not take the focus";

  // Covered, the screen shows the other window's pixels where the game's floor and
  // runner were, and so nothing of the title.
  bool coveredSeen = false;
  Picture screen;
  for (int i = 0; i < 100 && !coveredSeen; ++i) {
    if (i > 0) std::this_thread::sleep_for(Ms(50));
    screen = x.ScreenShot(placedGame);
    const Picture theirs = x.Shot(other);
    coveredSeen = !theirs.empty() && !TitleShows(screen) &&
                  Compare(screen.Cut(cover.x, cover.y, cover.w, cover.h), theirs, 0).count == 0;
  }
  Keep(screen, "covered");
  ASSERT_TRUE(coveredSeen) << "the screen does not show xlogo over the game";
  EXPECT_EQ(x.FocusedWindow(), other) << "the game did not lose the focus";
  // A few frames for the game to take the focus's loss and stand still.
  std::this_thread::sleep_for(Ms(200));

  logo.Kill();
  const auto end = std::chrono::steady_clock::now() + Ms(5000);
  while (x.Geometry(other).w != 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(Ms(5));
  ASSERT_EQ(x.Geometry(other).w, 0) << "xlogo's window did not go";

  const auto uncovered = x.WaitForShot(
      window, [&](const Picture& p) { return TitleShows(p); }, Ms(500));
  const Picture last = uncovered ? *uncovered : x.Shot(window);
  Keep(last, "uncovered");
  EXPECT_TRUE(uncovered)
      << "the uncovered window shows no title within half a second: "
      << Compare(last, scenes.Title(), kTolerance, {text::kTitle, text::kLevelLine, text::kStart}).Describe();
  EXPECT_NE(x.FocusedWindow(), window) << "the game took the focus back; it was to stay in the background";
}

}  // namespace
}  // namespace e2e
