// The game object as it is built, and the runner's reset.
#include "game/game_main.h"

#include "game_fixture.h"

namespace {

// The clock is set before the game is built so the runner's and the course's stored times can be
// checked against the exact reading 4242; ResetProcessState first clears the fake kit and the
// global tables so nothing from an earlier test carries over.
TEST(GameMain, ANewGameStandsOnTheTitleWithNothingChosen) {
  test::ResetProcessState();
  fake::SetNow(4242);
  CGameMain game;
  EXPECT_EQ(game.state, StateTitle);
  EXPECT_EQ(game.level, LevelEasy);
  EXPECT_TRUE(game.answer.empty());
  EXPECT_TRUE(game.displayText.empty());
  EXPECT_TRUE(game.entry.empty());
  EXPECT_EQ(game.wordIndex, 0);
  EXPECT_FALSE(game.keyLatch);
  EXPECT_EQ(game.runner->x, 720);
  EXPECT_EQ(game.runner->y, 196);
  EXPECT_EQ(game.runner->frame, 0);
  EXPECT_EQ(game.runner->baseSprite, 0);
  EXPECT_EQ(game.runner->lastStepTime, 4242);
  EXPECT_EQ(game.course->crumbleStep, 0);
  EXPECT_EQ(game.course->crumbleInterval, 1200);
  EXPECT_EQ(game.course->lastCrumbleTime, 4242);
  EXPECT_EQ(game.wordList->size(), 0u);
}

TEST(GameMain, ResetRunnerBringsTheRunnerBackFromAnywhere) {
  test::ResetProcessState();
  // The runner starts with values that are not the reset ones, so each field ResetRunner touches
  // shows a visible change.
  Runner runner{0, 5, 33, 501, 7};
  fake::SetNow(900);
  // ResetRunner reads the clock, so lastStepTime takes the 900 set just before.
  ResetRunner(runner);
  EXPECT_EQ(runner.baseSprite, 0);
  EXPECT_EQ(runner.frame, 0);
  EXPECT_EQ(runner.x, 720);
  EXPECT_EQ(runner.y, 196);
  EXPECT_EQ(runner.lastStepTime, 900);
}

}  // namespace
