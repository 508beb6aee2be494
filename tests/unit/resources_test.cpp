// Loading the game's files in order, the code of the first one that fails, the
// 26 cuts of the sprite sheet, and how a sound is played.
#include "game/resources.h"

#include "game_fixture.h"

namespace {

using test::GameTest;

// The order in which files are asked of the kit; the word list is read between back2.png and the
// sounds, as the missing-list test shows.
const std::vector<std::string> kLoadOrder = {
    "pattern.png",         "back2.png",      "sound_keyin.mp3", "sound_correct.mp3",
    "sound_incorrect.mp3", "sound_fall.mp3", "sound_clear.mp3",
};

// soundList ends up in SoundKeyIn to SoundClear order, one sound per file.
TEST_F(GameTest, ACompleteLoadFillsEveryTableInOrder) {
  Load();
  EXPECT_EQ(fake::FilesOpened(), kLoadOrder);
  EXPECT_EQ(fake::ImageOf(backgroundImage).file, "back2.png");
  ASSERT_EQ(soundList.size(), 5u);
  const char* names[] = {"sound_keyin.mp3", "sound_correct.mp3", "sound_incorrect.mp3", "sound_fall.mp3",
                         "sound_clear.mp3"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fake::SoundFile(soundList[i]), names[i]);
  EXPECT_EQ(game.wordList->size(), 3u);
}

// pattern.png is cut into 26 images: six 48×64 runner frames on the top row, nine 32×32 tiles at y
// 64, nine at y 96, and two at y 128, all from one sheet handle.
TEST_F(GameTest, TheSheetIsCutIntoRunnerFramesAndTilesRowByRow) {
  Load();
  struct Rect {
    int x, y, w, h;
  };
  std::vector<Rect> expected;
  for (int i = 0; i < 6; ++i) expected.push_back({48 * i, 0, 48, 64});
  for (int x = 0; x < 288; x += 32) expected.push_back({x, 64, 32, 32});
  for (int x = 0; x < 288; x += 32) expected.push_back({x, 96, 32, 32});
  expected.push_back({0, 128, 32, 32});
  expected.push_back({32, 128, 32, 32});
  ASSERT_EQ(expected.size(), 26u);
  const int sheet = fake::ImageOf(spriteTable[0]).source;
  EXPECT_EQ(fake::ImageOf(sheet).file, "pattern.png");
  for (int i = 0; i < kSprites; ++i) {
    const fake::Image& img = fake::ImageOf(spriteTable[i]);
    EXPECT_EQ(img.source, sheet) << i;
    EXPECT_EQ(img.x, expected[i].x) << i;
    EXPECT_EQ(img.y, expected[i].y) << i;
    EXPECT_EQ(img.w, expected[i].w) << i;
    EXPECT_EQ(img.h, expected[i].h) << i;
  }
}

struct Failure {
  const char* file;
  int code;
  std::size_t soundsLoaded;
  // opened holds the names the load asked for, the failing file last.
  std::vector<std::string> opened;  // files asked for, the failing one last
};

class LoadFailure : public GameTest, public ::testing::WithParamInterface<Failure> {};

// LoadResources throws an int code and asks for no file after the failing one: -1 for either
// image, -11 to -14 for the first four sounds, and -14 again for the clear sound.
TEST_P(LoadFailure, EndsWithItsCodeAndTriesNothingAfterIt) {
  const Failure& f = GetParam();
  fake::FailFile(f.file);
  dir.Write("words.txt", "a,b\n");
  try {
    game.LoadResources();
    FAIL() << "the load went through";
  } catch (int code) {
    EXPECT_EQ(code, f.code);
  }
  EXPECT_EQ(fake::FilesOpened(), f.opened);
  EXPECT_EQ(soundList.size(), f.soundsLoaded);
}

// The first count names of kLoadOrder.
std::vector<std::string> Upto(std::size_t count) {
  return {kLoadOrder.begin(), kLoadOrder.begin() + static_cast<long>(count)};
}

// soundsLoaded is how many sounds reached soundList before the failing file.
INSTANTIATE_TEST_SUITE_P(EachFile, LoadFailure,
                         ::testing::Values(Failure{"pattern.png", -1, 0, Upto(1)},
                                           Failure{"back2.png", -1, 0, Upto(2)},
                                           Failure{"sound_keyin.mp3", -11, 0, Upto(3)},
                                           Failure{"sound_correct.mp3", -12, 1, Upto(4)},
                                           Failure{"sound_incorrect.mp3", -13, 2, Upto(5)},
                                           Failure{"sound_fall.mp3", -14, 3, Upto(6)},
                                           Failure{"sound_clear.mp3", -14, 4, Upto(7)}));

// The sheet fails first, so the load ends there: no cut is made, every sprite entry stays 0, and
// back2.png is never asked for.
TEST_F(GameTest, AMissingSheetLeavesTheSpriteTableEmptyAndMasksAMissingBackground) {
  fake::FailFile("pattern.png");
  fake::FailFile("back2.png");
  EXPECT_THROW(game.LoadResources(), int);
  for (int h : spriteTable) EXPECT_EQ(h, 0);
  EXPECT_EQ(fake::FilesOpened(), std::vector<std::string>{"pattern.png"});
}

// The background is loaded only after all 26 cuts, so every sprite handle is set while
// backgroundImage holds the -1 the kit returned.
TEST_F(GameTest, AMissingBackgroundComesAfterAllTheCuts) {
  fake::FailFile("back2.png");
  EXPECT_THROW(game.LoadResources(), int);
  EXPECT_EQ(backgroundImage, -1);
  for (int h : spriteTable) EXPECT_GT(h, 0);
}

// No words.txt is written, so the load ends with -3 after the two images and before any sound;
// stderr is captured only to keep the test output quiet.
TEST_F(GameTest, AMissingWordListEndsTheLoadBeforeAnySound) {
  ::testing::internal::CaptureStderr();
  try {
    game.LoadResources();
    FAIL();
  } catch (int code) {
    EXPECT_EQ(code, -3);
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fake::FilesOpened(), Upto(2));
  EXPECT_TRUE(soundList.empty());
}

// A file with no usable line gives an empty list without an error, and all five sounds still load.
TEST_F(GameTest, AWordListWithoutAUsableLineStillLoads) {
  dir.Write("words.txt", "nothing here\n\n");
  EXPECT_NO_THROW(game.LoadResources());
  EXPECT_EQ(soundList.size(), 5u);
  EXPECT_EQ(game.wordList->size(), 0u);
}

// PlaySoundEffect plays soundList[i] at volume 127 each time, even after the volume was set to
// 255, in the background and from the start.
TEST_F(GameTest, EverySoundPlaysAtVolume127FromItsStartInTheBackground) {
  Load();
  for (int i = SoundKeyIn; i <= SoundClear; ++i) {
    SetSoundVolume(255, soundList[i]);
    PlaySoundEffect(i);
  }
  PlaySoundEffect(SoundKeyIn);
  const auto& plays = fake::Plays();
  ASSERT_EQ(plays.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(plays[i].handle, soundList[i % 5]);
    EXPECT_EQ(plays[i].volume, 127);
    EXPECT_EQ(plays[i].background, 1);
    EXPECT_EQ(plays[i].fromStart, 1);
  }
}

}  // namespace
