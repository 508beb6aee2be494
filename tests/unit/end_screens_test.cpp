// The end of a race: the goal screen waiting for R, the tumble off the screen,
// and the way back to an intact title.
#include "game_fixture.h"

namespace {

using test::GameTest;

// Each test begins on the play screen of a freshly loaded game.
class EndTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load();
    StartRace();
  }
  // Waits on the play screen until the floor has crumbled under the runner.
  void FallOff() {
    // Each frame moves past the crumble interval, so each gives one crumble step; the ninth step
    // moves the edge past the runner's 720, well within 20 frames.
    for (int i = 0; i < 20 && game.state == StatePlay; ++i) Frame({}, game.course->crumbleInterval + 1);
    ASSERT_EQ(game.state, StateFall);
  }
  // Runs fall frames until the title comes back; gives the number of fall frames.
  int FallFrames(int advanceMs = 51) {
    // 51 ms is just over the 50 ms a fall step needs; the cap of 1000 frames keeps a fall that
    // never ends from hanging the test.
    int frames = 0;
    while (game.state == StateFall && frames < 1000) {
      Frame({}, advanceMs);
      ++frames;
    }
    return frames;
  }
  void ExpectIntactTitle() {
    EXPECT_EQ(game.state, StateTitle);
    EXPECT_EQ(game.runner->x, 720);
    EXPECT_EQ(game.runner->y, 196);
    EXPECT_EQ(game.runner->frame, 0);
    EXPECT_EQ(game.course->crumbleStep, 0);
    EXPECT_EQ(game.course->crumbleInterval, 1200);
    for (const auto& tile : game.course->tiles) EXPECT_EQ(tile.sprite, 9);
  }
};

TEST_F(EndTest, TheGoalScreenShowsTheRunnerFrozenWhereItArrivedAndWaitsForR) {
  // An x of 30 puts the runner at the goal on the next frame, and frame 4 is the picture the goal
  // screen must keep.
  game.runner->x = 30;
  game.runner->frame = 4;
  game.runner->lastStepTime = test::Reading();
  Frame({}, 1);
  ASSERT_EQ(game.state, StateGoal);
  const int steps = game.course->crumbleStep;
  for (int i = 0; i < 3; ++i) {
    // Neither S, Enter nor a 5 s wait leaves the goal screen or crumbles the floor.
    Frame({kKeyS, kKeyEnter}, 5000);
    EXPECT_EQ(game.state, StateGoal);
  }
  EXPECT_EQ(game.course->crumbleStep, steps);  // no crumbling here
  const auto draws = fake::DrawsInFrame(fake::Frames());
  // The background, four end pieces, 21 tiles and the runner make 27 draws, with the runner last.
  ASSERT_EQ(draws.size(), 27u);
  EXPECT_EQ(draws[0].handle, backgroundImage);
  EXPECT_EQ(SpriteOf(draws[26].handle), 4);
  EXPECT_EQ(draws[26].x, 30);
  EXPECT_EQ(draws[26].y, 196);
  const auto texts = fake::TextsInFrame(fake::Frames());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].bytes, "-- GOAL IN -- ");
  EXPECT_EQ(texts[0].x, 280);
  EXPECT_EQ(texts[0].y, 150);
  EXPECT_EQ(texts[1].bytes, "push [R] key");
  EXPECT_EQ(texts[1].x, 300);
  EXPECT_EQ(texts[1].y, 400);

  fake::ClearLogs();
  Frame({kKeyR}, 1);
  ExpectIntactTitle();
  EXPECT_TRUE(fake::Plays().empty());  // neither end screen makes a sound
}

TEST_F(EndTest, RAlreadyHeldAtTheGoalShowsTheGoalOnce) {
  game.runner->x = 40;
  // R held when the goal is reached still shows the goal screen for that frame; only the next
  // frame returns to the title, whose third text is the start prompt.
  Frame({kKeyR}, 1);
  ASSERT_EQ(game.state, StateGoal);
  Frame({kKeyR}, 1);
  EXPECT_EQ(game.state, StateTitle);
  Frame({kKeyR}, 1);
  EXPECT_EQ(TextBytes(fake::Frames())[2], "game [S]tart");
}

TEST_F(EndTest, AFallTakesSixtyOneStepsAndTurnsThreeHundredFiveDegrees) {
  FallOff();
  // Each step drops the runner 5 px and turns it 5 degrees: from y 196 it takes 61 steps to pass
  // 500 (196 + 5 * 61 = 501), and 61 * 5 = 305.
  EXPECT_EQ(FallFrames(), 61);
  ExpectIntactTitle();
  EXPECT_EQ(fallAngle, 305);
}

TEST_F(EndTest, TheFallDrawsTheFirstPictureTurnedAboutItsCentre) {
  FallOff();
  game.runner->lastStepTime = test::Reading();
  game.runner->frame = 3;
  Frame({}, 50);  // exactly 50 ms: no step
  EXPECT_EQ(game.runner->y, 196);
  Frame({}, 1);
  EXPECT_EQ(game.runner->y, 201);
  EXPECT_EQ(game.runner->lastStepTime, test::Reading());
  const auto draws = fake::DrawsInFrame(fake::Frames());
  ASSERT_EQ(draws.size(), 27u);
  const auto& runner = draws[26];
  EXPECT_TRUE(runner.rotated);
  // The fall always draws sprite 0, whatever picture the run had reached, at the runner's y after
  // its step.
  EXPECT_EQ(SpriteOf(runner.handle), 0);
  EXPECT_EQ(runner.x, game.runner->x);
  EXPECT_EQ(runner.y, 201);
  EXPECT_DOUBLE_EQ(runner.scale, 1.0);
  EXPECT_EQ(runner.angle, 5 * 0.017444444444444446);
  EXPECT_TRUE(fake::TextsInFrame(fake::Frames()).empty());
}

TEST_F(EndTest, TheLastFallFrameIsDrawnBeforeTheTitleReturns) {
  FallOff();
  // From y 491 the runner reaches 496 and is still falling; the step to 501 is drawn, and only
  // then does the title return.
  game.runner->y = 491;
  Frame({}, 51);
  EXPECT_EQ(game.runner->y, 496);
  EXPECT_EQ(game.state, StateFall);
  Frame({}, 51);
  EXPECT_EQ(fake::DrawsInFrame(fake::Frames()).back().y, 501);
  EXPECT_EQ(game.state, StateTitle);
}

TEST_F(EndTest, KeysDoNothingDuringAFall) {
  FallOff();
  // R, S, L, F1 and F2 pressed together all leave the fall running.
  Frame({kKeyR, kKeyS, kKeyL, kKeyF1, kKeyF2}, 51);
  EXPECT_EQ(game.state, StateFall);
}

TEST_F(EndTest, EveryFallStartsAtTheAngleTheLastOneLeft) {
  // fallAngle is not reset by StartRace, so fall n begins at 305 * (n - 1) and its first drawn
  // step adds 5.
  for (int fall = 1; fall <= 3; ++fall) {
    FallOff();
    Frame({}, 51);
    EXPECT_EQ(fake::DrawsInFrame(fake::Frames()).back().angle, (305 * (fall - 1) + 5) * 0.017444444444444446);
    FallFrames();
    EXPECT_EQ(fallAngle, 305 * fall);
    StartRace();
  }
}

TEST_F(EndTest, TheLevelAndTheWordsSurviveTheReturnToTheTitle) {
  // The level, the typed entry and the answer must all come through the fall and the title's reset
  // unchanged.
  game.level = LevelNormal;
  game.entry = "ab";
  const std::string answer = game.answer;
  FallOff();
  FallFrames();
  EXPECT_EQ(game.level, LevelNormal);
  EXPECT_EQ(game.entry, "ab");
  EXPECT_EQ(game.answer, answer);
}

TEST_F(EndTest, AFallGoesOnAcrossTheClockRestart) {
  FallOff();
  // The clock is set 10 ms before it wraps, so the fall's steps cross the wrap and must still take
  // 61 frames.
  fake::SetNow(0x7FFFFFFFLL - 10);
  game.runner->lastStepTime = test::Reading();
  EXPECT_EQ(FallFrames(51), 61);
}

}  // namespace
