// A race start: the shuffle's exact order for a seed, the first word, and the
// words taken one after another.
#include "game/race.h"

#include "game_fixture.h"

namespace {

using test::GameTest;

// The answers in the list's present order.
std::vector<std::string> Answers(const WordList& list) {
  std::vector<std::string> out;
  for (const auto& e : list.entries()) out.push_back(e.answer);
  return out;
}

// Load's seed 1 shuffles five words to D B C E A; ResetRace takes D and its reading, and wordIndex
// then points at the next word, 1.
TEST_F(GameTest, SeedOneShufflesFiveWordsIntoTheirKnownOrder) {
  Load("A,a\nB,b\nC,c\nD,d\nE,e\n");
  game.ResetRace();
  EXPECT_EQ(Answers(*game.wordList), (std::vector<std::string>{"D", "B", "C", "E", "A"}));
  EXPECT_EQ(game.answer, "D");
  EXPECT_EQ(game.displayText, "d");
  EXPECT_EQ(game.wordIndex, 1);
}

// An order worked out apart from the game for a seed whose draws include one of
// the biased top outputs: at i = 67 the engine gives 4294967282, which must be
// thrown away. Had it been used, the order would begin 64 79 99 21 40.
TEST(Shuffle, ThrowsAwayABiasedTopDrawAndGivesTheKnownOrder) {
  test::WorkDir dir;
  std::string file;
  // A hundred words w0 to w99, each with the reading x, loaded without a game.
  for (int i = 0; i < 100; ++i) file += "w" + std::to_string(i) + ",x\n";
  dir.Write("words.txt", file);
  WordList list;
  ASSERT_EQ(list.Load(), 0);
  // kOrder[k] is the original number of the word that ends at position k.
  const int kOrder[] = {90, 33, 91, 21, 40, 29, 12, 56, 75, 58, 46, 10, 45, 50, 65, 84, 55, 3,  20, 38,
                        81, 52, 57, 88, 42, 30, 31, 34, 94, 37, 60, 86, 18, 98, 14, 22, 96, 27, 19, 35,
                        95, 66, 72, 70, 7,  71, 87, 39, 43, 79, 13, 36, 80, 41, 4,  25, 83, 15, 24, 89,
                        5,  92, 28, 2,  62, 68, 53, 73, 26, 32, 74, 9,  49, 67, 77, 23, 47, 11, 8,  93,
                        0,  17, 59, 85, 44, 6,  16, 63, 82, 76, 64, 54, 78, 97, 1,  99, 48, 51, 61, 69};
  std::vector<std::string> expected;
  for (int original : kOrder) expected.push_back("w" + std::to_string(original));
  // The engine is passed in directly so the count of outputs the shuffle used can be checked
  // afterwards.
  std::mt19937 engine(2196203);
  ShuffleWords(list, engine);
  EXPECT_EQ(Answers(list), expected);
  // 99 draws kept and one thrown away: the 101st output comes next.
  std::mt19937 reference(2196203);
  // Skipping 100 outputs covers the 99 kept draws and the one rejected.
  reference.discard(100);
  EXPECT_EQ(engine(), reference());
}

// With two words a single draw decides: an even first output swaps them, an odd one keeps them;
// each seed shuffles the order the previous seed left, so the test checks for a change rather than
// an order.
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
  // The same permutation applied again: the word at old position 3 comes first, then 1, 2, 4 and
  // 0, as D, B, C, E, A were taken from A to E the first time.
  game.ResetRace();  // the same seed again, now on D B C E A
  std::vector<std::string> expected = {"D", "B", "C", "E", "A"};
  std::vector<std::string> twice = {expected[3], expected[1], expected[2], expected[4], expected[0]};
  EXPECT_EQ(Answers(*game.wordList), twice);
  EXPECT_EQ(game.answer, twice[0]);
}

TEST_F(GameTest, EveryRaceStartTakesAFreshSeed) {
  Load();
  int seeds = 0;
  // seedSource counts its calls, one per race start.
  game.seedSource = [&seeds] { return static_cast<std::uint32_t>(++seeds); };
  game.ResetRace();
  game.ResetRace();
  EXPECT_EQ(seeds, 2);
}

// An empty list still lets a race start: the entry is cleared, answer and display become ERR,
// wordIndex stays 0, and the invalid-index line reaches stderr twice each time.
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

// With one word the next position wraps straight to 0, so the same word comes back and wordIndex
// stays 0.
TEST_F(GameTest, OneWordComesBackAfterEveryRightAnswer) {
  Load("solo,S\n");
  game.ResetRace();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(game.answer, "solo");
    EXPECT_EQ(game.wordIndex, 0);
    game.NextWord();
  }
}

// wordIndex runs one ahead of the shown word modulo 5; NextWord clears the entry and never
// reorders the list.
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

// ResetRace puts the crumble interval back to 1200 and both stored times to the clock reading, but
// leaves the level and the latch as they were.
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
