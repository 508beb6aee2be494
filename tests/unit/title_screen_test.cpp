// The title and option screens: what they show, the level chosen and the race started.
#include "game_fixture.h"

namespace {

using test::GameTest;

// The title text as the exact bytes the first title text must carry; the check compares bytes and
// converts nothing.
const std::string kTitle =
    "\xe3\x82\xab\xe3\x83\x8a\xe3\x83\x88\xe3\x83\x93\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0";

// One empty frame after loading. Only the first, second and last of the 27 draws are checked one
// by one, and the ones between are only counted. The background sits at the origin, the floor
// picture comes next, and the runner is drawn last at (720, 196).
TEST_F(GameTest, TheTitleShowsBackgroundFloorRunnerAndItsThreeTexts) {
  Load();
  Frame();
  const auto draws = fake::DrawsInFrame(fake::Frames());
  ASSERT_EQ(draws.size(), 27u);
  EXPECT_EQ(draws[0].handle, backgroundImage);
  EXPECT_EQ(draws[0].x, 0);
  EXPECT_EQ(draws[0].y, 0);
  EXPECT_EQ(SpriteOf(draws[1].handle), 6);   // the floor follows
  EXPECT_EQ(SpriteOf(draws[26].handle), 0);  // the runner last, in its first picture
  EXPECT_EQ(draws[26].x, 720);
  EXPECT_EQ(draws[26].y, 196);
  const auto texts = fake::TextsInFrame(fake::Frames());
  ASSERT_EQ(texts.size(), 3u);
  // Each text has its own place and bytes. All three must be white with an outline of 0.
  struct Expect {
    int x, y;
    std::string bytes;
  } expected[] = {{285, 150, kTitle}, {285, 320, "[L]evel: EASY"}, {300, 400, "game [S]tart"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(texts[i].x, expected[i].x);
    EXPECT_EQ(texts[i].y, expected[i].y);
    EXPECT_EQ(texts[i].bytes, expected[i].bytes);
    EXPECT_EQ(texts[i].colour, MakeColor(255, 255, 255));
    EXPECT_EQ(texts[i].outline, 0u);
  }
}

// The first L frame switches to the option screen and sets the latch in that same frame. The
// second frame shows that a key still held is not taken as a new press.
TEST_F(GameTest, TheOptionScreenIsTextOnBlack) {
  Load();
  Frame({kKeyL});
  EXPECT_EQ(game.state, StateOption);
  EXPECT_TRUE(game.keyLatch);
  Frame({kKeyL});  // L still held: nothing on the option screen
  EXPECT_EQ(game.state, StateOption);
  EXPECT_TRUE(fake::DrawsInFrame(fake::Frames()).empty());
  EXPECT_EQ(TextBytes(fake::Frames()),
            (std::vector<std::string>{"OPTION", "Level: [H]ard", "Level: [N]omal", "Level: [E]asy"}));
  const auto texts = fake::TextsInFrame(fake::Frames());
  EXPECT_EQ(texts[0].x, 350);
  EXPECT_EQ(texts[0].y, 100);
  // The choices sit one under another, 50 apart: i = 1, 2, 3 gives y = 200, 250, 300, all at x =
  // 300. The heading sits apart at (350, 100).
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(texts[i].x, 300);
    EXPECT_EQ(texts[i].y, 150 + 50 * i);
  }
}

// The keys pressed on the option screen, the level they must give, the word the title then shows,
// and the course's crumbleInterval for that level.
struct Choice {
  std::set<int> keys;
  int level;
  const char* shown;
  int interval;
};

class LevelChoice : public GameTest, public ::testing::WithParamInterface<Choice> {};

// L opens the option screen, and sixteen empty frames let it go before the choice keys go down in
// one frame. Holding them on into the title must change nothing, so none of them may start or
// leave a race.
TEST_P(LevelChoice, SetsTheLevelTheTitleShowsAndTheRacesPace) {
  Load();
  Frame({kKeyL});
  Frame({}, 16);
  Frame(GetParam().keys);
  EXPECT_EQ(game.state, StateTitle);
  EXPECT_EQ(game.level, GetParam().level);
  Frame(GetParam().keys);  // still held on the title: none of them is a title key
  EXPECT_EQ(game.state, StateTitle);
  EXPECT_EQ(TextBytes(fake::Frames())[1], std::string("[L]evel: ") + GetParam().shown);
  StartRace();
  EXPECT_EQ(game.course->crumbleInterval, GetParam().interval);
}

// The last two cases press several keys in one frame: H with N must give NORMAL, and all three
// must give EASY. So N wins over H, and E wins over both.
INSTANTIATE_TEST_SUITE_P(Keys, LevelChoice,
                         ::testing::Values(Choice{{kKeyH}, LevelHard, "HARD", 500},
                                           Choice{{kKeyN}, LevelNormal, "NOMAL", 800},
                                           Choice{{kKeyE}, LevelEasy, "EASY", 1200},
                                           Choice{{kKeyH, kKeyN}, LevelNormal, "NOMAL", 800},
                                           Choice{{kKeyH, kKeyN, kKeyE}, LevelEasy, "EASY", 1200}));

// A level value that is none of the three constants shows as EASY on the title and gets EASY's
// 1200 interval.
TEST_F(GameTest, AnyOtherLevelValuePlaysAsEasy) {
  Load();
  game.level = 7;
  Frame();
  EXPECT_EQ(TextBytes(fake::Frames())[1], "[L]evel: EASY");
  StartRace();
  EXPECT_EQ(game.course->crumbleInterval, 1200);
}

// With L and S in one frame, S wins and a race starts. The texts drawn in that frame are still the
// title's.
TEST_F(GameTest, SWinsOverLAndTheFrameStillShowsTheTitle) {
  Load();
  Frame({kKeyL, kKeyS});
  EXPECT_EQ(game.state, StatePlay);
  EXPECT_TRUE(game.keyLatch);
  EXPECT_EQ(game.answer, "alpha");  // seed 1 leaves three words as they were
  EXPECT_EQ(TextBytes(fake::Frames())[2], "game [S]tart");
}

// The runner is set at x = 30 so the next frame reaches the goal, and R returns to the title. Each
// loop pass checks that HARD's 500 interval and title text survive a whole race.
TEST_F(GameTest, TheChosenLevelHoldsForEveryLaterRace) {
  Load();
  Frame({kKeyL});
  Frame({kKeyH});
  for (int race = 0; race < 2; ++race) {
    StartRace();
    EXPECT_EQ(game.course->crumbleInterval, 500) << race;
    game.runner->x = 30;  // straight to the goal
    Frame({}, 1);
    ASSERT_EQ(game.state, StateGoal);
    Frame({kKeyR}, 1);
    ASSERT_EQ(game.state, StateTitle);
    Frame({}, 1);
    EXPECT_EQ(TextBytes(fake::Frames())[1], "[L]evel: HARD");
  }
}

}  // namespace
