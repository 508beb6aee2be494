// The floor: where its tiles lie, how it crumbles and where its edge stands.
#include "game/course.h"

#include "game_fixture.h"

namespace {

// Every test starts at clock 5000 with a freshly reset course, so lastCrumbleTime is 5000 and the
// floor is intact.
class CourseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProcessState();
    fake::SetNow(5000);
    course.Reset();
  }
  // Takes `steps` steps, each a millisecond past the interval.
  void Crumble(int steps) {
    for (int i = 0; i < steps; ++i) {
      // Each step moves the clock by the interval plus 1 because a step needs strictly more than
      // the interval, as AStepNeedsStrictlyMoreThanTheInterval checks.
      fake::Advance(course.crumbleInterval + 1);
      course.CrumbleStep();
    }
  }
  Course course;
};

// Tile i lies at x = 704 - 32 * i, so tile 0 is the rightmost and tile 20 sits at 64; the edge of
// 736 is tile 0's right side.
TEST_F(CourseTest, ResetLaysTwentyOneIntactTilesWithOddOnesTwoPixelsLower) {
  struct Expect {
    int index, x, y;
  } cases[] = {{0, 704, 260}, {1, 672, 262}, {2, 640, 260}, {19, 96, 262}, {20, 64, 260}};
  for (const auto& c : cases) {
    EXPECT_EQ(course.tiles[c.index].x, c.x) << c.index;
    EXPECT_EQ(course.tiles[c.index].y, c.y) << c.index;
  }
  for (const auto& tile : course.tiles) EXPECT_EQ(tile.sprite, 9);
  EXPECT_EQ(course.crumbleInterval, 1200);
  EXPECT_EQ(course.crumbleStep, 0);
  EXPECT_EQ(course.lastCrumbleTime, 5000);
  EXPECT_EQ(course.CrumbleEdge(), 736);
}

// Each tile takes 17 steps: on its k-th step it shows sprite 8 + k (9 through 25), the edge moves
// 2 px on each of the first 16, and the 17th only shows sprite 25; step 18 starts tile 1 and moves
// the edge to 702.
TEST_F(CourseTest, StepsShowTheSpritesAndMoveTheEdgeAsTabled) {
  struct Row {
    int steps;
    int tile0;  // sprite of tile 0
    int edge;
  } rows[] = {{0, 9, 736},   {1, 9, 734},   {2, 10, 732},  {8, 16, 720},  {9, 17, 718},
              {16, 24, 704}, {17, 25, 704}, {18, 25, 702}, {34, 25, 672}, {35, 25, 670}};
  int taken = 0;
  for (const auto& row : rows) {
    Crumble(row.steps - taken);
    taken = row.steps;
    EXPECT_EQ(course.crumbleStep, row.steps);
    EXPECT_EQ(course.tiles[0].sprite, row.tile0) << "after " << row.steps;
    EXPECT_EQ(course.CrumbleEdge(), row.edge) << "after " << row.steps;
    // Tiles from 2 on stay intact through step 35, the last row; tile 1 is left out because it
    // starts crumbling at step 18.
    for (int i = 2; i < kCourseTiles; ++i) EXPECT_EQ(course.tiles[i].sprite, 9);
  }
}

TEST_F(CourseTest, TheLastStepsCrumbleTheLeftmostTileAndThenNothingMoves) {
  // 21 tiles of 17 steps make 357, so after 356 tile 20 is one step short and the edge stands at
  // its x of 64.
  Crumble(356);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(course.tiles[i].sprite, 25);
  EXPECT_EQ(course.tiles[20].sprite, 24);
  EXPECT_EQ(course.CrumbleEdge(), 64);

  Crumble(1);
  for (const auto& tile : course.tiles) EXPECT_EQ(tile.sprite, 25);
  EXPECT_EQ(course.crumbleStep, 357);
  EXPECT_EQ(course.CrumbleEdge(), 64);

  const int reads = fake::ClockReads();
  Crumble(5);
  EXPECT_EQ(course.crumbleStep, 357);
  EXPECT_EQ(fake::ClockReads(), reads);  // a crumbled floor no longer looks at the clock
}

// The reset was at 5000, so 6200 is exactly one interval and gives no step; 6201 gives a step,
// stamped with that reading.
TEST_F(CourseTest, AStepNeedsStrictlyMoreThanTheInterval) {
  fake::Advance(1200);
  course.CrumbleStep();
  EXPECT_EQ(course.crumbleStep, 0);
  fake::Advance(1);
  course.CrumbleStep();
  EXPECT_EQ(course.crumbleStep, 1);
  EXPECT_EQ(course.lastCrumbleTime, 6201);
}

TEST_F(CourseTest, AStallGivesOneStepAndTheNextWaitsAFullInterval) {
  // A step ten intervals late still counts as one, and lastCrumbleTime takes the late reading, so
  // the next step waits a full interval from there.
  fake::Advance(10 * 1200);
  course.CrumbleStep();
  course.CrumbleStep();
  EXPECT_EQ(course.crumbleStep, 1);
  fake::Advance(1200);
  course.CrumbleStep();
  EXPECT_EQ(course.crumbleStep, 1);
  fake::Advance(1);
  course.CrumbleStep();
  EXPECT_EQ(course.crumbleStep, 2);
}

// The runner starts at x 720, as ExpectIntactTitle in end_screens checks: 8 steps leave the edge
// at 720, and 9 move it to 718.
TEST_F(CourseTest, TheRunnerAtItsStartStandsAfterEightStepsAndNotAfterNine) {
  Crumble(8);
  EXPECT_FALSE(720 > course.CrumbleEdge());
  Crumble(1);
  EXPECT_TRUE(720 > course.CrumbleEdge());
}

TEST_F(CourseTest, CrumblingGoesOnAcrossTheClockRestart) {
  // The reset reading is 100 below 0x7FFFFFFF and the next one comes after the wrap, 101 + 1100 =
  // 1201 ms later, just enough for a step.
  fake::SetNow(0x7FFFFFFFLL - 100);
  course.Reset();
  fake::SetNow(0x80000000LL + 1100);  // reads 1100: 1201 ms after the reset
  course.CrumbleStep();
  EXPECT_EQ(course.crumbleStep, 1);
  EXPECT_EQ(course.lastCrumbleTime, 1100);
  fake::Advance(1201);
  course.CrumbleStep();
  EXPECT_EQ(course.crumbleStep, 2);
}

TEST_F(CourseTest, ResetRestoresTheIntactFloorWhateverTheInterval) {
  Crumble(40);
  course.crumbleInterval = 500;
  fake::Advance(77);
  course.Reset();
  for (const auto& tile : course.tiles) EXPECT_EQ(tile.sprite, 9);
  EXPECT_EQ(course.crumbleStep, 0);
  EXPECT_EQ(course.crumbleInterval, 1200);
  EXPECT_EQ(course.lastCrumbleTime, test::Reading());
}

TEST_F(CourseTest, DrawPutsTheFourEndPiecesThenTheTilesRightToLeft) {
  // With sprite i mapped to handle 100 + i, each drawn handle shows which sprite was used.
  for (int i = 0; i < kSprites; ++i) spriteTable[i] = 100 + i;
  Crumble(20);  // tile 0 gone, tile 1 in its third step
  fake::ClearLogs();
  course.Draw();
  const auto& draws = fake::Draws();
  // Four end pieces and 21 tiles make 25 draws.
  ASSERT_EQ(draws.size(), 25u);
  struct Expect {
    int sprite, x, y;
  } ends[] = {{6, 0, 260}, {8, 32, 260}, {8, 736, 260}, {7, 768, 260}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(draws[i].handle, 100 + ends[i].sprite);
    EXPECT_EQ(draws[i].x, ends[i].x);
    EXPECT_EQ(draws[i].y, ends[i].y);
  }
  for (int i = 0; i < kCourseTiles; ++i) {
    const auto& d = draws[4 + i];
    EXPECT_EQ(d.handle, 100 + course.tiles[i].sprite);
    EXPECT_EQ(d.x, 704 - 32 * i);
    EXPECT_EQ(d.y, i % 2 ? 262 : 260);
    EXPECT_EQ(d.transparent, 1);
    EXPECT_FALSE(d.rotated);
  }
  // After 20 steps tile 0 shows sprite 25, and tile 1, on its third step, shows 8 + 3 = 11.
  EXPECT_EQ(draws[4].handle, 125);
  EXPECT_EQ(draws[5].handle, 111);
}

}  // namespace
