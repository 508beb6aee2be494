// Whole races as a player runs them: one won at the goal, one lost to the
// crumbling floor, each ending back on an intact title.
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "e2e_fixture.h"

namespace e2e {
namespace {

using Race = E2eTest;

// Sound stays silent until something plays it; anything above this is a sound.
constexpr int kAudible = 500;

// The floor's right-hand tiles, where the crumbling starts, and the goal's runner.
constexpr Rect kFirstTiles{640, 260, 96, 34};

TEST_F(Race, RightAnswersReachTheGoalAndRGoesBackToAnIntactTitle) {
  // One word: every right answer brings it back.
  game.Write("words.txt", "abc,\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\n");
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  const std::size_t titleAudio = game.Audio().size();
  EXPECT_LT(Loudest(game.Audio()), kAudible) << "sound before any key";

  x.Press({key::Letter('s')});
  auto play = x.WaitForShot(
      window, [&](const Picture& p) { return PlayShows(p) && RunnerAt(p, 720, 196); }, Ms(5000));
  ASSERT_TRUE(play) << "no play screen after S";
  Keep(*play, "play");

  // F1 and F2 together put the runner 24 pixels short of the goal.
  x.Press({key::kF1, key::kF2});
  ASSERT_TRUE(x.WaitForShot(
      window, [&](const Picture& p) { return RunnerAt(p, 64, 196); }, Ms(5000)))
      << "F1 + F2 did not put the runner at x = 64";

  // Each right answer moves it twice the answer's length to the left: 58, 52, 46.
  for (int x0 : {58, 52, 46}) {
    x.Type("abc");
    x.Press({key::kReturn});
    ASSERT_TRUE(x.WaitForShot(
        window, [&](const Picture& p) { return RunnerAt(p, x0, 196); }, Ms(5000)))
        << "the runner is not at x = " << x0 << " after a right answer";
  }
  x.Type("abc");
  x.Press({key::kReturn});
  const auto goal = x.WaitForShot(
      window,
      [&](const Picture& p) {
        return WhitePixels(p, text::kGoalIn) > 100 && WhitePixels(p, text::kPushR) > 100;
      },
      Ms(5000));
  ASSERT_TRUE(goal) << "no goal screen";
  Keep(*goal, "goal");
  // The runner stands frozen at x = 40; no word on screen any more; only the
  // first tiles can have crumbled in so short a race.
  EXPECT_TRUE(RunnerAt(*goal, 40, 196));
  EXPECT_EQ(WhitePixels(*goal, text::kAnswer), 0);
  const Difference d = Compare(*goal, scenes.Stage(), kTolerance,
                               {text::kGoalIn, text::kPushR, {40, 196, 48, 64}, kFirstTiles});
  EXPECT_EQ(d.count, 0) << d.Describe();

  // Key, right-answer and clear sounds were mixed into the captured stream.
  std::this_thread::sleep_for(Ms(300));
  EXPECT_GT(Loudest(game.Audio(), titleAudio), kAudible) << "no sound captured";

  x.Press({key::Letter('r')});
  EXPECT_TRUE(x.WaitForShot(
      window, [&](const Picture& p) { return TitleShows(p); }, Ms(5000)))
      << "R did not lead back to an intact title";
  x.Press({key::kEscape});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitNormal);
  EXPECT_EQ(game.Stderr(), "");
}

// A race at HARD in which no key is pressed, from the title back to the title.
struct LostRace {
  const char* name;
  const char* clockStart;  // KANATOBI_CLOCK_START_MS: the kit's first clock reading
};

class LoseAtHard : public E2eTest, public ::testing::WithParamInterface<LostRace> {};

TEST_P(LoseAtHard, TheUntouchedRunnerFallsAndTheTitleComesBackIntact) {
  std::map<std::string, std::string> env;
  if (*GetParam().clockStart) env["KANATOBI_CLOCK_START_MS"] = GetParam().clockStart;
  const XWindow window = StartToTitle(env);
  ASSERT_NE(window, 0u);
  x.Press({key::Letter('l')});
  ASSERT_TRUE(x.WaitForShot(
      window, [](const Picture& p) { return WhitePixels(p, text::kOption) > 100; }, Ms(5000)));
  x.Press({key::Letter('h')});
  ASSERT_TRUE(x.WaitForShot(
      window, [&](const Picture& p) { return TitleShows(p); }, Ms(5000)));
  const std::size_t titleAudio = game.Audio().size();
  x.Press({key::Letter('s')});
  ASSERT_TRUE(x.WaitForShot(
      window, [&](const Picture& p) { return PlayShows(p); }, Ms(5000)));

  // No more keys. Watch the floor crumble under the runner, the fall, and the title.
  const Picture stage = scenes.Stage();
  bool crumbled = false, fell = false;
  const auto back = x.WaitForShot(
      window,
      [&](const Picture& p) {
        if (PlayShows(p) && CompareIn(p, stage, kFirstTiles, kTolerance).count > 0) crumbled = true;
        // The fall screen: neither the word nor a title text, and the runner gone from its place.
        if (!PlayShows(p) && WhitePixels(p, text::kAnswer) == 0 && WhitePixels(p, text::kTitle) == 0 &&
            !RunnerAt(p, 720, 196)) {
          if (!fell) Keep(p, "fall");
          fell = true;
        }
        return fell && TitleShows(p);
      },
      Ms(25000));
  EXPECT_TRUE(crumbled) << "the floor never crumbled";
  EXPECT_TRUE(fell) << "the runner never fell";
  ASSERT_TRUE(back) << "no intact title after the fall";
  std::this_thread::sleep_for(Ms(300));
  EXPECT_GT(Loudest(game.Audio(), titleAudio), kAudible) << "no fall sound captured";
  x.Press({key::kEscape});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitNormal);
}

// The clock's restart at 2^31 ms (after some 24.8 days) falls about 3 s into the
// program, so in the middle of the race: crumbling, the fall and the frame pace
// must all go on across it.
INSTANTIATE_TEST_SUITE_P(Clock, LoseAtHard,
                         ::testing::Values(LostRace{"FromZero", ""},
                                           LostRace{"AcrossTheRestart", "2147480648"}),
                         [](const ::testing::TestParamInfo<LostRace>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace e2e
