// Whole runs of the game through its main routine, frame by scripted frame.
#include "game_fixture.h"

namespace {

using test::Letter;

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetProcessState(); }
  void Hold(std::set<int> keys, int frames = 1) {
    for (int i = 0; i < frames; ++i) script.push_back({keys});
  }
  void Tap(std::set<int> keys) {
    Hold(keys, 2);
    Hold({}, 2);
  }
  void TypeAndEnter(const std::string& word) {
    for (char c : word) Tap({Letter(c)});
    Tap({kKeyEnter});
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& p : fake::Plays()) out.push_back(fake::SoundFile(p.handle));
    return out;
  }

  test::WorkDir dir;
  std::vector<fake::Frame> script;
};

// From the title to the goal by F1 + F2 and four right answers, back to the title
// with R, and out with Esc.
TEST_F(ScenarioTest, ARaceWonAndLeftWithEsc) {
  dir.Write("words.txt", "abc,あいう\n");
  Hold({}, 3);
  Tap({kKeyS});
  Tap({kKeyF1, kKeyF2});
  for (int i = 0; i < 4; ++i) TypeAndEnter("abc");
  Hold({}, 2);
  Tap({kKeyR});
  Hold({kKeyEsc});
  fake::Script(script);

  auto game = std::make_unique<CGameMain>();
  ::testing::internal::CaptureStderr();
  game->Run();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) expected.push_back("sound_keyin.mp3");
    expected.push_back("sound_correct.mp3");
  }
  expected.push_back("sound_clear.mp3");
  EXPECT_EQ(Played(), expected);
  EXPECT_EQ(game->state, StateTitle);
  EXPECT_EQ(game->runner->x, 720);
  EXPECT_TRUE(fake::Boxes().empty());
  EXPECT_TRUE(fake::Ended());
  EXPECT_EQ(fake::Frames(), static_cast<int>(script.size()) - 1);  // Esc's frame is not drawn
  for (int s : fake::Sleeps()) EXPECT_LE(s, 16);
}

// Waiting on the floor at HARD: the fall, the tumble, and the title again.
TEST_F(ScenarioTest, ARaceLostByWaitingAtHard) {
  dir.Write("words.txt", "abc,あいう\ndef,えおか\n");
  Hold({}, 2);
  Tap({kKeyL});
  Tap({kKeyH});
  Tap({kKeyS});
  // 16 ms a frame: nine steps of more than 500 ms, then 61 fall steps of more than 50.
  Hold({}, 9 * 32 + 61 * 4 + 10);
  Hold({kKeyEsc});
  fake::Script(script);

  auto game = std::make_unique<CGameMain>();
  game->Run();
  EXPECT_EQ(Played(), std::vector<std::string>{"sound_fall.mp3"});
  EXPECT_EQ(game->state, StateTitle);
  EXPECT_EQ(game->level, LevelHard);
  EXPECT_EQ(game->course->crumbleStep, 0);
  EXPECT_EQ(fallAngle, 305);
  const auto texts = fake::TextsInFrame(fake::Frames());
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].bytes, "[L]evel: HARD");
}

// A missing sound: the box, and nothing after it.
TEST_F(ScenarioTest, AMissingSoundShowsTheLoadBoxAndEndsBeforeAnyFrame) {
  dir.Write("words.txt", "abc,あいう\n");
  fake::FailFile("sound_clear.mp3");
  Hold({}, 5);
  fake::Script(script);
  CGameMain game;
  game.Run();
  ASSERT_EQ(fake::Boxes().size(), 1u);
  EXPECT_EQ(fake::Boxes()[0].text, "LOAD FILE ERROR");
  EXPECT_EQ(fake::Frames(), 0);
  EXPECT_FALSE(fake::Ended());
}

}  // namespace
