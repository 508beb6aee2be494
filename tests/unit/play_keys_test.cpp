// The play keys: one key a press, the latch that keeps keys from repeating, the
// judging on Enter and how far the runner moves.
#include "game_fixture.h"

namespace {

using test::GameTest;
using test::Letter;

// KeysTest puts the game straight into play with the answer "abc" and the latch open, without
// going through the title, so tests can drive the key handler alone with no frames, clock or
// drawing.
class KeysTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load("abc,えーびーしー\nxyz,えっくす\n");
    // ResetRace shuffles and takes a first word; the answer is overwritten after it so every
    // judging case knows exactly what Enter is compared with.
    game.ResetRace();
    game.state = StatePlay;
    game.answer = "abc";
    game.keyLatch = false;
  }
  // Runs the key handling alone, with these keys held.
  void Keys(std::set<int> held) {
    // Only HandlePlayKeys runs, so between calls the clock does not move and the floor cannot
    // crumble.
    fake::SetKeys(std::move(held));
    game.HandlePlayKeys();
  }
};

struct Script {
  const char* name;
  // Each set becomes one call to Keys.
  std::vector<std::set<int>> frames;  // keys held, frame by frame
  std::string entry;                  // what was typed in the end
  bool latched;                       // the latch after the last frame
};

class LatchScript : public KeysTest, public ::testing::WithParamInterface<Script> {};

// The scripts trace the latch: a taken key sets it, nothing is taken while it is set, and a call
// with no play key held clears it at its end; in the last case A types, F1 alone lets the latch
// go, and B then types, giving "ab".
TEST_P(LatchScript, TakesOneKeyAPress) {
  for (const auto& keys : GetParam().frames) Keys(keys);
  EXPECT_EQ(game.entry, GetParam().entry);
  EXPECT_EQ(game.keyLatch, GetParam().latched);
}

// Scan codes from Letter, so the scripts below read as letters.
const int A = Letter('a'), B = Letter('b'), C = Letter('c'), Z = Letter('z');

INSTANTIATE_TEST_SUITE_P(
    Frames, LatchScript,
    ::testing::Values(
        Script{"TwoLettersTogetherTakeTheEarlierOne", {{A, B}}, "a", true},
        Script{"TheOtherOfTwoNeedsAFreshPress", {{A, B}, {B}, {B}, {}, {B}}, "ab", true},
        Script{"ALetterPressedUnderAHeldOneIsNeverTaken", {{A}, {A, B}, {B}, {B}}, "a", true},
        Script{"AHeldLetterIsTakenOnce", {{A}, {A}, {A}, {A}, {A}}, "a", true},
        Script{"ReleasedAndPressedAgainTypesAgain", {{A}, {}, {A}, {}}, "aa", false},
        Script{"ALetterWinsOverEnter", {{Z, kKeyEnter}}, "z", true},
        Script{"EnterWinsOverBackspace", {{A}, {}, {kKeyEnter, kKeyBackspace}}, "", true},
        Script{"BackspaceDropsTheLastLetter", {{A}, {}, {B}, {}, {C}, {}, {kKeyBackspace}, {}}, "ab", false},
        Script{"KeysOutsideThePlayTableDoNotHoldTheLatch", {{A}, {kKeyF1}, {B}}, "ab", true}),
    [](const auto& param) { return std::string(param.param.name); });

// The title leaves the latch set when S starts the race, so the S still held and a letter pressed
// over it are both ignored until a call with no key held opens the latch.
TEST_F(KeysTest, TheSThatStartedTheRaceIsNotTyped) {
  game.keyLatch = true;  // as the title leaves it
  Keys({Letter('s')});
  Keys({Letter('s'), A});
  EXPECT_EQ(game.entry, "");
  Keys({});
  EXPECT_FALSE(game.keyLatch);
  Keys({A});
  EXPECT_EQ(game.entry, "a");
}

// Backspace on an empty entry changes nothing yet still plays SoundKeyIn, and the A after the
// release plays it again, giving two plays.
TEST_F(KeysTest, LettersAndBackspacePlayTheKeySoundEvenOnAnEmptyEntry) {
  Keys({kKeyBackspace});
  EXPECT_EQ(game.entry, "");
  Keys({});
  Keys({A});
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{Sound(SoundKeyIn), Sound(SoundKeyIn)}));
}

struct Judge {
  const char* name;
  std::string answer;
  std::string entry;
  // The runner's x before Enter; xAfter is where Enter must leave it.
  int xBefore;
  bool right;
  int xAfter;
};

class Judging : public KeysTest, public ::testing::WithParamInterface<Judge> {};

// Enter always clears the entry and plays the right or wrong sound; a right entry moves the runner
// left two pixels per byte of the answer and takes the next word, a wrong one moves it right four
// pixels and keeps the word.
TEST_P(Judging, EnterComparesByteForByteAndMovesTheRunner) {
  const Judge& j = GetParam();
  game.answer = j.answer;
  game.entry = j.entry;
  game.runner->x = j.xBefore;
  const std::string oldDisplay = game.displayText;
  const int oldIndex = game.wordIndex;
  Keys({kKeyEnter});
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{Sound(j.right ? SoundCorrect : SoundIncorrect)});
  EXPECT_EQ(game.runner->x, j.xAfter);
  EXPECT_EQ(game.entry, "");
  if (j.right) {
    EXPECT_NE(game.wordIndex, oldIndex);  // the next word was taken
  } else {
    EXPECT_EQ(game.answer, j.answer);  // the word stays
    EXPECT_EQ(game.displayText, oldDisplay);
    EXPECT_EQ(game.wordIndex, oldIndex);
  }
}

// Worked cases: "abc" from 720 gives 720 − 6 = 714; twenty bytes from 50 would give 10 but stop at
// 16; wrong from 718 would give 722 but stops at 720; the three-byte answer moves 6 like "abc".
INSTANTIATE_TEST_SUITE_P(
    Cases, Judging,
    ::testing::Values(Judge{"RightThreeLetters", "abc", "abc", 720, true, 714},
                      Judge{"RightTwentyLettersStopsAtSixteen", std::string(20, 'q'), std::string(20, 'q'),
                            50, true, 16},
                      Judge{"EmptyAgainstEmptyIsRightAndDoesNotMove", "", "", 300, true, 300},
                      Judge{"CaseCounts", "Abc", "abc", 500, false, 504},
                      Judge{"EmptyEntryIsWrong", "abc", "", 500, false, 504},
                      Judge{"WrongAt718GoesTo720", "abc", "abd", 718, false, 720},
                      Judge{"WrongAt720Stays", "abc", "ab", 720, false, 720},
                      Judge{"ErrIsNeverRight", "ERR", "err", 600, false, 604},
                      Judge{"MultibyteAnswerCountsBytes", "\xe3\x81\x82", "\xe3\x81\x82", 600, true, 594}),
    [](const auto& param) { return std::string(param.param.name); });

// F1 and F2 held together put the runner at 64 on every call whatever its start, with no sound, no
// typing and the latch left open.
TEST_F(KeysTest, FOneAndFTwoTogetherPutTheRunnerAtSixtyFourEveryFrame) {
  for (int from : {720, 30, 64}) {
    game.runner->x = from;
    Keys({kKeyF1, kKeyF2});
    EXPECT_EQ(game.runner->x, 64) << from;
    EXPECT_FALSE(game.keyLatch);
  }
  EXPECT_TRUE(fake::Plays().empty());
  EXPECT_EQ(game.entry, "");
}

// Either key alone leaves the runner at its start, 720.
TEST_F(KeysTest, FOneOrFTwoAloneDoNothing) {
  Keys({kKeyF1});
  Keys({kKeyF2});
  EXPECT_EQ(game.runner->x, 720);
}

// A letter in the same call is taken instead; F1 and F2 move the runner only in a call that begins
// with the latch open, which is why the third call, which opens it at its end, still does not
// move.
TEST_F(KeysTest, FOneAndFTwoGiveWayToALetter) {
  Keys({A, kKeyF1, kKeyF2});  // the letter is taken, the runner stays
  EXPECT_EQ(game.entry, "a");
  EXPECT_EQ(game.runner->x, 720);
  Keys({A, kKeyF1, kKeyF2});  // the letter still held: nothing
  EXPECT_EQ(game.runner->x, 720);
  Keys({kKeyF1, kKeyF2});  // the latch from the letter lets go only at the end of this call
  EXPECT_EQ(game.runner->x, 720);
  EXPECT_FALSE(game.keyLatch);
  Keys({kKeyF1, kKeyF2});
  EXPECT_EQ(game.runner->x, 64);
}

// 300 letters, each released before the next, all stay in the entry.
TEST_F(KeysTest, TheEntryHasNoLengthLimit) {
  for (int i = 0; i < 300; ++i) {
    Keys({A});
    Keys({});
  }
  EXPECT_EQ(game.entry, std::string(300, 'a'));
}

}  // namespace
