// Bad files in the working directory: a missing or unreadable file ends the program
// with the load-failure box; a word list without a usable line, or a sprite sheet too
// small for its cuts, does not.
#include <functional>
#include <string>
#include <thread>

#include "e2e_fixture.h"

namespace e2e {
namespace {

// ファイルを開けません。 in Shift-JIS, then the file's name: the game's own error line.
const std::string kCannotOpenWords =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81\x42"
    "words.txt\n";
// 無効なインデックスです。 in Shift-JIS: one line for every look-up in an empty list.
const std::string kInvalidIndex =
    "\x96\xb3\x8c\xf8\x82\xc8\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58\x82\xc5\x82\xb7\x81\x42\n";

struct LoadFailure {
  const char* name;
  std::function<void(const Game&)> spoil;
  std::string stderrBytes;  // all the program writes to its standard error stream
  const char* logMentions;  // the file Log.txt names as failed, or "" when the game itself says it
};

class BadFile : public E2eTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(BadFile, ShowsTheLoadFailureBoxAndEndsWhenItIsClosed) {
  const LoadFailure& c = GetParam();
  c.spoil(game);
  game.Start({{"LSAN_OPTIONS", LeakOptions(true)}});
  // SDL's box carries its caption in _NET_WM_NAME (UTF-8), where xdotool cannot find it.
  const XWindow box = x.WaitForWindow("MESSAGE", Ms(15000));
  ASSERT_NE(box, 0u) << "no message box; stderr: " << game.Stderr() << "\nLog.txt:\n" << game.Log();
  Keep(x.Shot(box), "box");
  EXPECT_TRUE(game.Running()) << "the program did not wait for the box";
  EXPECT_EQ(game.Stderr(), c.stderrBytes);
  if (*c.logMentions) {
    EXPECT_NE(game.Log().find(c.logMentions), std::string::npos) << game.Log();
  }

  ASSERT_TRUE(x.Focus(box));
  x.Press({key::kReturn});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitLoadFailed) << "closing the box did not end the program";
  EXPECT_EQ(game.Stderr(), c.stderrBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    ::testing::Values(
        LoadFailure{"NoWordList", [](const Game& g) { g.Remove("words.txt"); }, kCannotOpenWords, ""},
        LoadFailure{"JunkSpriteSheet", [](const Game& g) { g.Write("pattern.png", "this is no picture\n"); },
                    "", "pattern.png"},
        LoadFailure{
            "TruncatedBackground",
            [](const Game& g) { g.Write("back2.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)); },
            "", "back2.png"},
        LoadFailure{"NoClearSound", [](const Game& g) { g.Remove("sound_clear.mp3"); }, "",
                    "sound_clear.mp3"}),
    [](const ::testing::TestParamInfo<LoadFailure>& p) { return std::string(p.param.name); });

using SmallSheet = E2eTest;

TEST_F(SmallSheet, GivesATitleWithoutRunnerOrFloorAndTheLogNamesEveryFailedCut) {
  Picture small(10, 10);
  for (int py = 0; py < 10; ++py)
    for (int px = 0; px < 10; ++px) small.Set(px, py, Rgb{200, 40, 160});
  ASSERT_TRUE(small.Save(game.dir() / "pattern.png"));
  game.Start();
  const XWindow window = x.WaitForWindow(kWindowTitle, Ms(15000));
  ASSERT_NE(window, 0u) << "no game window; stderr: " << game.Stderr() << "\nLog.txt:\n" << game.Log();
  ASSERT_TRUE(x.Focus(window));
  // No load failure: the title comes, its texts on the bare background, with
  // nothing where the floor and the runner stand.
  const std::vector<Rect> texts{text::kTitle, text::kLevelLine, text::kStart};
  const auto title = x.WaitForShot(
      window,
      [&](const Picture& p) {
        return WhitePixels(p, text::kTitle) > 100 && WhitePixels(p, text::kStart) > 100 &&
               Compare(p, scenes.Background(), kTolerance, texts).count == 0;
      },
      Ms(10000));
  ASSERT_TRUE(title) << Compare(x.Shot(window), scenes.Background(), kTolerance, texts).Describe();
  Keep(*title, "small_sheet");
  std::this_thread::sleep_for(Ms(500));  // thirty frames more, which cut nothing
  x.Press({key::kEscape});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), 0);
  EXPECT_EQ(game.Stderr(), "");

  // Each of the game's cuts, once: six runner frames along the top, then the
  // tiles of 32 x 32 from y = 64 on, nine a row, twenty in all.
  EXPECT_EQ(game.LogLinesWith(": outside its 10 x 10"), 26) << game.Log();
  for (int frame = 0; frame < 6; ++frame)
    EXPECT_EQ(game.LogLinesWith("image cut 48 x 64 at " + std::to_string(48 * frame) + ", 0 of image "), 1)
        << "runner frame " << frame << "\n"
        << game.Log();
  for (int tile = 0; tile < 20; ++tile) {
    const std::string at = std::to_string(32 * (tile % 9)) + ", " + std::to_string(64 + 32 * (tile / 9));
    EXPECT_EQ(game.LogLinesWith("image cut 32 x 32 at " + at + " of image "), 1) << "tile " << tile << "\n"
                                                                                 << game.Log();
  }
}

using WordList = E2eTest;

TEST_F(WordList, WithoutAUsableLineEachWordCostsTwoErrorLinesAndTheRaceGoesOn) {
  game.Write("words.txt", "no comma here\n\n,\nabc,\n");
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(game.Stderr(), "") << "an empty list is no load failure";

  x.Press({key::Letter('s')});
  // The word shown is ERR, and a wrong answer takes no new word.
  const auto play = x.WaitForShot(
      window, [&](const Picture& p) { return PlayShows(p); }, Ms(5000));
  ASSERT_TRUE(play) << "no play screen";
  Keep(*play, "err_word");
  x.Type("err");
  x.Press({key::kReturn});
  std::this_thread::sleep_for(Ms(200));
  EXPECT_TRUE(game.Running());
  EXPECT_TRUE(PlayShows(x.Shot(window))) << "the race did not go on";
  EXPECT_EQ(game.Stderr(), kInvalidIndex + kInvalidIndex);

  x.Press({key::kEscape});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitNormal);
  EXPECT_EQ(game.Stderr(), kInvalidIndex + kInvalidIndex);
}

}  // namespace
}  // namespace e2e
