// The README's two pictures, taken from the real window: the title, and a race
// under way at HARD with the floor crumbling behind the runner. Runs only when
// KANATOBI_README_SHOTS names the directory to write them to (tests/e2e/take_screenshots).
#include <cstdlib>
#include <string>
#include <thread>

#include "e2e_fixture.h"

namespace e2e {
namespace {

using Readme = E2eTest;

TEST_F(Readme, TitleAndARaceUnderWay) {
  const char* out = std::getenv("KANATOBI_README_SHOTS");
  if (!out || !*out) GTEST_SKIP() << "KANATOBI_README_SHOTS is not set";
  const std::filesystem::path dir = out;
  std::filesystem::create_directories(dir);

  // One word on every line: the answer is known whatever the shuffle, and the
  // word's number still counts up.
  std::string words;
  for (int i = 0; i < 8; ++i) words += "sakana,\xe3\x81\x95\xe3\x81\x8b\xe3\x81\xaa\n";
  game.Write("words.txt", words);
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(x.Shot(window).Save(dir / "title.png"));

  x.Press({key::Letter('l')});
  x.Press({key::Letter('h')});
  ASSERT_TRUE(x.WaitForShot(
      window, [&](const Picture& p) { return TitleShows(p); }, Ms(5000)));
  x.Press({key::Letter('s')});
  const auto start = std::chrono::steady_clock::now();
  // Three right answers put the runner 36 pixels ahead of the crumbling edge...
  for (int x0 : {708, 696, 684}) {
    x.Type("sakana");
    x.Press({key::kReturn});
    ASSERT_TRUE(x.WaitForShot(
        window, [&](const Picture& p) { return RunnerAt(p, x0, 196); }, Ms(5000)));
  }
  // ...and then the floor is let crumble a while, with half a word typed.
  std::this_thread::sleep_until(start + Ms(6000));
  x.Type("sak");
  std::this_thread::sleep_for(Ms(100));
  const Picture race = x.Shot(window);
  ASSERT_TRUE(PlayShows(race)) << "the race is no longer under way";
  ASSERT_TRUE(race.Save(dir / "race.png"));
}

}  // namespace
}  // namespace e2e
