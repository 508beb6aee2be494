// The play screen frame by frame: the texts a frame late, the floor crumbling at
// the level's pace, the run cycle, and a race ended by a fall or at the goal.
#include <algorithm>

#include "game_fixture.h"

namespace {

using test::GameTest;
using test::Letter;

// Every PlayTest begins in play on the first word of seed 1, after one empty frame that releases
// the S which started the race.
class PlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load("alpha,あるふぁ\nbeta,べーた\ngamma,がんま\n");
    StartRace();  // seed 1 keeps the order: alpha first
    Frame({}, 1);
  }
  // The text bytes of the most recent frame, whose number is fake::Frames().
  std::vector<std::string> PlayTexts() const { return TextBytes(fake::Frames()); }
};

// A play frame draws five white texts (label, question number, answer, reading, entry) and 27
// images, the background first and the runner last at its start position.
TEST_F(PlayTest, TheFiveTextsStandWhereTheyBelong) {
  Frame({}, 1);
  const auto texts = fake::TextsInFrame(fake::Frames());
  ASSERT_EQ(texts.size(), 5u);
  struct Expect {
    int x, y;
    std::string bytes;
  } expected[] = {{30, 80, "Q."}, {65, 80, "1"}, {140, 80, "alpha"}, {440, 80, "あるふぁ"}, {140, 150, ""}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(texts[i].x, expected[i].x) << i;
    EXPECT_EQ(texts[i].y, expected[i].y) << i;
    EXPECT_EQ(texts[i].bytes, expected[i].bytes) << i;
    EXPECT_EQ(texts[i].colour, MakeColor(255, 255, 255));
  }
  const auto draws = fake::DrawsInFrame(fake::Frames());
  ASSERT_EQ(draws.size(), 27u);  // background, 25 floor pieces, runner
  EXPECT_EQ(draws[0].handle, backgroundImage);
  EXPECT_EQ(draws[26].x, 720);
  EXPECT_EQ(draws[26].y, 196);
}

// The texts of a frame show the state from before that frame's keys, while the runner is drawn
// where they left it: after the right Enter the frame still shows alpha and the full entry, yet
// the runner stands at 720 − 2 × 5 = 710.
TEST_F(PlayTest, TextsShowAKeyOneFrameLateAndTheRunnerShowsAMoveAtOnce) {
  Frame({}, 1);
  Frame({Letter('a')}, 1);
  EXPECT_EQ(PlayTexts()[4], "");
  EXPECT_EQ(game.entry, "a");
  Frame({}, 1);
  EXPECT_EQ(PlayTexts()[4], "a");

  Type("lpha");
  Frame({kKeyEnter}, 1);  // right: the old word and the full entry are still drawn
  EXPECT_EQ(PlayTexts(), (std::vector<std::string>{"Q.", "1", "alpha", "あるふぁ", "alpha"}));
  EXPECT_EQ(fake::DrawsInFrame(fake::Frames()).back().x, 710);
  Frame({}, 1);
  EXPECT_EQ(PlayTexts(), (std::vector<std::string>{"Q.", "2", "beta", "べーた", ""}));
}

// The number shown is wordIndex, the position after the current word, so with three words it reads
// 1, 2, then wraps to 0; alpha comes back fourth because nothing reshuffles within a race.
TEST_F(PlayTest, QuestionNumbersRunOneToNMinusOneThenZero) {
  const char* words[] = {"alpha", "beta", "gamma", "alpha"};
  const char* numbers[] = {"1", "2", "0", "1"};
  for (int i = 0; i < 4; ++i) {
    Frame({}, 1);
    EXPECT_EQ(PlayTexts()[1], numbers[i]) << i;
    EXPECT_EQ(PlayTexts()[2], words[i]) << i;
    Type(words[i]);
    Enter();
  }
}

// Moving the clock to start + 84 and then a 16 ms frame lands on exactly 100 ms, which does not
// step; one more millisecond does, and the step stores that reading, start + 101.
TEST_F(PlayTest, TheRunCycleAdvancesAfterMoreThanAHundredMilliseconds) {
  const int start = game.runner->lastStepTime;
  fake::SetNow(start + 84);
  Frame({}, 16);  // exactly 100 ms
  EXPECT_EQ(game.runner->frame, 0);
  Frame({}, 1);
  EXPECT_EQ(game.runner->frame, 1);
  EXPECT_EQ(game.runner->lastStepTime, start + 101);
  // With baseSprite 0 the drawn sprite is the run frame itself, 1 here.
  EXPECT_EQ(SpriteOf(fake::DrawsInFrame(fake::Frames()).back().handle), 1);
  // Each 101 ms frame steps once through the six frames, wrapping from 5 to 0.
  const int cycle[] = {2, 3, 4, 5, 0, 1};
  for (int expected : cycle) {
    Frame({}, 101);
    EXPECT_EQ(game.runner->frame, expected);
  }
}

// Reading keeps 31 bits of the clock, so starting 50 ms before the top the readings restart near
// zero; the run frame still steps after 110 ms, and 110 + 1100 = 1210 ms passes the 1200 ms easy
// interval for one crumble step.
TEST_F(PlayTest, TheRunCycleAndTheFloorGoOnAcrossTheClockRestart) {
  fake::SetNow(0x7FFFFFFFLL - 50);
  game.runner->lastStepTime = test::Reading();
  game.course->lastCrumbleTime = test::Reading();
  Frame({}, 110);
  EXPECT_EQ(game.runner->frame, 1);
  fake::Advance(1100);
  Frame({}, 0);
  EXPECT_EQ(game.course->crumbleStep, 1);
}

// A level and the crumble interval in ms the game uses for it.
struct Pace {
  int level;
  int interval;
};

class FallByWaiting : public GameTest, public ::testing::WithParamInterface<Pace> {};

// Each frame one millisecond longer than the interval crumbles one step; the floor under the
// runner at 720 survives eight steps and the ninth drops it, switching to StateFall with the fall
// sound as the only sound of that frame.
TEST_P(FallByWaiting, TheRunnerFallsInTheFrameOfTheNinthStep) {
  Load();
  game.level = GetParam().level;
  StartRace();
  for (int step = 1; step <= 8; ++step) {
    Frame({}, GetParam().interval + 1);
    ASSERT_EQ(game.course->crumbleStep, step);
    ASSERT_EQ(game.state, StatePlay) << "after step " << step;
  }
  // A gap of exactly the interval does not crumble, so the wait must be strictly longer.
  Frame({}, GetParam().interval);  // exactly the interval: no step yet
  EXPECT_EQ(game.state, StatePlay);
  fake::ClearLogs();
  Frame({}, 1);
  EXPECT_EQ(game.course->crumbleStep, 9);
  EXPECT_EQ(game.state, StateFall);
  ASSERT_EQ(fake::Plays().size(), 1u);
  EXPECT_EQ(fake::Plays()[0].handle, Sound(SoundFall));
}

// Easy, normal and hard crumble every 1200, 800 and 500 ms.
INSTANTIATE_TEST_SUITE_P(Levels, FallByWaiting,
                         ::testing::Values(Pace{LevelEasy, 1200}, Pace{LevelNormal, 800},
                                           Pace{LevelHard, 500}));

TEST_F(PlayTest, ARunnerOnTheEdgeStandsAndOnePixelBeyondFalls) {
  game.course->crumbleStep = 20;  // three steps into tile 1: 672 + 32 - 6
  // A fresh crumble time keeps these 1 ms frames from adding another step.
  game.course->lastCrumbleTime = test::Reading();
  // 698 is the edge itself and the runner still stands; 699 is one pixel past it and falls.
  game.runner->x = 698;
  Frame({}, 1);
  EXPECT_EQ(game.state, StatePlay);
  game.runner->x = 699;
  Frame({}, 1);
  EXPECT_EQ(game.state, StateFall);
}

// The goal test runs in the frame: 41 stays in play, 40 ends the race with the clear sound.
TEST_F(PlayTest, TheGoalIsFortyOrLess) {
  game.runner->x = 41;
  Frame({}, 1);
  EXPECT_EQ(game.state, StatePlay);
  game.runner->x = 40;
  Frame({}, 1);
  EXPECT_EQ(game.state, StateGoal);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{Sound(SoundClear)});
}

TEST_F(PlayTest, ARaceWonByRightAnswers) {
  // alpha, beta, gamma over and over: 10, 8, 10 pixels a word from 720.
  const char* words[] = {"alpha", "beta", "gamma"};
  int x = 720;
  int answered = 0;
  while (game.state == StatePlay) {
    const char* word = words[answered % 3];
    Type(word);
    Frame({kKeyEnter}, 1);
    // The same 16-pixel stop as in judging, so the expected x never drops below 16.
    x = std::max(16, x - 2 * static_cast<int>(std::string(word).size()));
    EXPECT_EQ(game.runner->x, x);
    ++answered;
    // The empty frame releases Enter so the next word's letters are taken; it is skipped once the
    // goal is reached.
    if (game.state == StatePlay) Frame({}, 1);
    // Bounds the loop should the goal never come.
    ASSERT_LT(answered, 200);
  }
  EXPECT_EQ(game.state, StateGoal);
  EXPECT_LE(game.runner->x, 40);
  EXPECT_EQ(SoundsPlayed().back(), Sound(SoundClear));
  // Correct just before clear shows the goal was reached in the frame of the last right answer.
  EXPECT_EQ(SoundsPlayed()[SoundsPlayed().size() - 2], Sound(SoundCorrect));
}

}  // namespace
