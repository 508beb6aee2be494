// A race start: the shuffle's exact order for a seed, the first word, and the
// words taken one after another.
#include "game/race.h"

#include "game_fixture.h"

namespace {

using test::GameTest;

std::vector<std::string> Answers(const WordList& list) {
  std::vector<std::string> out;
  for (const auto& e : list.entries()) out.push_back(e.answer);
  return out;
}

TEST_F(GameTest, SeedOneShufflesFiveWordsIntoTheirKnownOrder) {
  Load("A,a\nB,b\nC,c\nD,d\nE,e\n");
  game.ResetRace();
  EXPECT_EQ(Answers(*game.wordList), (std::vector<std::string>{"D", "B", "C", "E", "A"}));
  EXPECT_EQ(game.answer, "D");
  EXPECT_EQ(game.displayText, "d");
  EXPECT_EQ(game.wordIndex, 1);
}

// Builds the expected order by hand from the engine's raw outputs.
TEST(Shuffle, DrawsOneOutputPerPositionFromTheFrontAndSkipsTheBiasedTop) {
  test::WorkDir dir;
  std::string file;
  for (int i = 0; i < 40; ++i) file += std::to_string(i) + ",x\n";
  dir.Write("words.txt", file);
  for (std::uint32_t seed : {0u, 1u, 5489u, 123456789u, 0xFFFFFFFFu}) {
    WordList list;
    ASSERT_EQ(list.Load(), 0);
    std::vector<std::string> expected = Answers(list);
    std::mt19937 reference(seed);
    for (std::size_t i = 1; i < expected.size(); ++i) {
      const std::uint64_t m = i + 1;
      std::uint64_t r;
      do r = reference();
      while (r >= m * ((1ull << 32) / m));
      std::swap(expected[i], expected[r % m]);
    }
    std::mt19937 engine(seed);
    ShuffleWords(list, engine);
    EXPECT_EQ(Answers(list), expected) << seed;
    EXPECT_EQ(engine(), reference()) << "both drew the same number of outputs, seed " << seed;
  }
}

TEST_F(GameTest, TwoWordsSwapExactlyWhenTheOneOutputIsEven) {
  Load("A,a\nB,b\n");
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    const auto before = Answers(*game.wordList);
    game.seedSource = [seed] { return seed; };
    game.ResetRace();
    std::mt19937 engine(seed);
    const bool even = engine() % 2 == 0;
    auto after = Answers(*game.wordList);
    EXPECT_EQ(after != before, even) << seed;
  }
}

TEST_F(GameTest, EachRaceStartShufflesTheOrderThePreviousOneLeft) {
  Load("A,a\nB,b\nC,c\nD,d\nE,e\n");
  game.ResetRace();
  game.ResetRace();  // the same seed again, now on D B C E A
  std::vector<std::string> expected = {"D", "B", "C", "E", "A"};
  std::vector<std::string> twice = {expected[3], expected[1], expected[2], expected[4], expected[0]};
  EXPECT_EQ(Answers(*game.wordList), twice);
  EXPECT_EQ(game.answer, twice[0]);
}

TEST_F(GameTest, EveryRaceStartTakesAFreshSeed) {
  Load();
  int seeds = 0;
  game.seedSource = [&seeds] { return static_cast<std::uint32_t>(++seeds); };
  game.ResetRace();
  game.ResetRace();
  EXPECT_EQ(seeds, 2);
}

TEST_F(GameTest, AnEmptyListGivesErrAndTwoErrorLinesAtEveryRaceStart) {
  Load("");
  game.entry = "abc";
  ::testing::internal::CaptureStderr();
  game.ResetRace();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), test::kInvalidIndexLine + test::kInvalidIndexLine);
  EXPECT_EQ(game.answer, "ERR");
  EXPECT_EQ(game.displayText, "ERR");
  EXPECT_TRUE(game.entry.empty());
  EXPECT_EQ(game.wordIndex, 0);
}

TEST_F(GameTest, OneWordComesBackAfterEveryRightAnswer) {
  Load("solo,S\n");
  game.ResetRace();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(game.answer, "solo");
    EXPECT_EQ(game.wordIndex, 0);
    game.NextWord();
  }
}

TEST_F(GameTest, WordsComeInTheShuffledOrderAndWrapToTheStart) {
  Load("A,a\nB,b\nC,c\nD,d\nE,e\n");
  game.ResetRace();
  const auto order = Answers(*game.wordList);
  const int shown[] = {1, 2, 3, 4, 0, 1, 2};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(game.answer, order[k % 5]) << k;
    EXPECT_EQ(game.wordIndex, shown[k]) << k;
    game.entry = "typed";
    game.NextWord();
    EXPECT_TRUE(game.entry.empty());
  }
  EXPECT_EQ(Answers(*game.wordList), order);  // only a race start reorders
}

TEST_F(GameTest, ARaceStartResetsCourseAndRunnerAndWordPosition) {
  Load();
  game.course->crumbleStep = 40;
  game.course->crumbleInterval = 500;
  game.runner->x = 100;
  game.runner->frame = 3;
  game.wordIndex = 2;
  game.level = LevelHard;
  game.keyLatch = true;
  fake::SetNow(777);
  game.ResetRace();
  EXPECT_EQ(game.course->crumbleStep, 0);
  EXPECT_EQ(game.course->crumbleInterval, 1200);
  EXPECT_EQ(game.course->lastCrumbleTime, 777);
  EXPECT_EQ(game.runner->x, 720);
  EXPECT_EQ(game.runner->frame, 0);
  EXPECT_EQ(game.runner->lastStepTime, 777);
  EXPECT_EQ(game.wordIndex, 1);
  EXPECT_EQ(game.level, LevelHard);
  EXPECT_TRUE(game.keyLatch);
}

}  // namespace
