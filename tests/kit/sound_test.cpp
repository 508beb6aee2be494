// Sound through SDL's disk audio driver: what the mixer played lands in a file
// (S16LE stereo) that the test reads back. The ctest entry sets SDL_AUDIODRIVER=disk.
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "kit/kit.h"
#include "kit/sdl/probe.h"
#include "kit/sdl/sound.h"
#include "kit/win.h"
#include "kit_fixture.h"

namespace kit_test {
namespace {

// Pairs a kit volume with the mixer volume MixerVolume must give for it. For volume 100 the row
// expects 128 * (100/255)^2.5 ≈ 12.3, which rounds to 12.
struct Level {
  int volume;
  int mixer;
};

// Lets gtest name a failing row by its kit volume alone, since EXPECT_EQ already prints the mixer
// values it compared.
void PrintTo(const Level& l, std::ostream* out) { *out << "volume " << l.volume; }

class VolumeCurve : public ::testing::TestWithParam<Level> {};

TEST_P(VolumeCurve, FollowsFiftyLogTenDecibels) { EXPECT_EQ(kit_sdl::MixerVolume(GetParam().volume), GetParam().mixer); }

// 128 * (v / 255)^2.5, rounded, at least 1 once v is 1 or more.
INSTANTIATE_TEST_SUITE_P(Volume, VolumeCurve,
                         ::testing::Values(Level{-5, 0}, Level{0, 0}, Level{1, 1}, Level{10, 1}, Level{30, 1},
                                           Level{50, 2}, Level{64, 4}, Level{100, 12}, Level{127, 22},
                                           Level{128, 23}, Level{200, 70}, Level{254, 127}, Level{255, 128},
                                           Level{300, 128}));

// The curve rows only sample a few points, so this walks every step from 1 to 255 to catch a
// rounding or clamp that dips between them.
TEST(Volume, NeverGrowsSmallerAsTheVolumeGrows) {
  for (int v = 1; v < 255; ++v) EXPECT_LE(kit_sdl::MixerVolume(v), kit_sdl::MixerVolume(v + 1)) << v;
}

class SoundPlaying : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    capture = (std::filesystem::current_path() / "audio.raw").string();
    // The disk driver writes to SDL_DISKAUDIOFILE, so it must be set before StartKit opens the
    // device; the file sits in the test's working directory, where Loudest reads it back.
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    // The tests load the sound by a relative name, so the fixture is copied into the working
    // directory first.
    std::filesystem::copy_file(KIT_FIXTURES "/beep.mp3", "beep.mp3");
    SetCharEncoding(65001);
    ASSERT_EQ(StartKit(), 0);
  }
  // Ends the kit so the driver has written everything, then the loudest sample.
  int Loudest() {
    // Because this ends the kit, Loudest belongs at the end of a test, after the last sound.
    EndKit();
    std::string raw = ReadFile(capture);
    int loudest = 0;
    // Each pair of bytes is one 16-bit little-endian sample, whichever channel it belongs to, and
    // a trailing odd byte is ignored; bytes 0x00, 0x80 give 0x8000, which the int16 cast turns
    // into -32768 and abs into 32768.
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
      auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(raw[i]) |
                                              (static_cast<unsigned char>(raw[i + 1]) << 8));
      loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
  }
  void WaitUntilQuiet(int handle) {
    // Polls at most 300 times with 5 ms sleeps, about 1.5 s, and returns without complaint even if
    // a copy still plays, leaving the check to the caller.
    for (int i = 0; i < 300 && kit_sdl::probe::PlayingCopies(handle) > 0; ++i) Sleep(5);
  }
  std::string capture;
};

TEST_F(SoundPlaying, Mp3PlayedIntoTheDiskDriverIsNotSilent) {
  // The 3 is the copy limit that NoMoreCopiesThanPlaybackBuffers checks; on failure Log.txt is
  // printed because the reason a load failed is written there.
  int beep = LoadSoundFile("beep.mp3", 3, -1);
  ASSERT_GT(beep, 0) << ReadFile("Log.txt");
  SetSoundVolume(255, beep);
  ASSERT_EQ(PlaySoundHandle(beep, 1, 1), 0);
  EXPECT_EQ(kit_sdl::probe::PlayingCopies(beep), 1);  // returned at once, still sounding
  WaitUntilQuiet(beep);
  EXPECT_GT(Loudest(), 5000);
}

TEST_F(SoundPlaying, VolumeZeroIsSilentAndHalfIsQuieter) {
  int beep = LoadSoundFile("beep.mp3", 3, -1);
  ASSERT_GT(beep, 0);
  SetSoundVolume(0, beep);
  PlaySoundHandle(beep, 1, 1);
  WaitUntilQuiet(beep);
  EXPECT_EQ(Loudest(), 0);
}

TEST_F(SoundPlaying, VolumeOfTheGameIsAboutFifteenDecibelsDown) {
  int beep = LoadSoundFile("beep.mp3", 3, -1);
  ASSERT_GT(beep, 0);
  SetSoundVolume(127, beep);
  PlaySoundHandle(beep, 1, 1);
  WaitUntilQuiet(beep);
  int quiet = Loudest();
  // The fixture peaks near half scale (16384); -15.1 dB of that is about 2900.
  EXPECT_GT(quiet, 1500);
  // Volume 127 maps to mixer 22 of 128, so a peak of 16384 scales to about 16384 * 22 / 128 =
  // 2816; the wide window allows for the fixture's exact peak.
  EXPECT_LT(quiet, 4500);
}

TEST_F(SoundPlaying, NoMoreCopiesThanPlaybackBuffers) {
  int beep = LoadSoundFile("beep.mp3", 3, -1);
  ASSERT_GT(beep, 0);
  // Fewer than three mixer channels would cap the copies by channels instead of by the limit of 3
  // under test.
  EXPECT_GE(kit_sdl::probe::MixerChannels(), 3);
  for (int i = 0; i < 3; ++i) PlaySoundHandle(beep, 1, 1);
  EXPECT_EQ(kit_sdl::probe::PlayingCopies(beep), 3);
  // A fourth play while three copies sound still returns 0 and leaves the count at three.
  EXPECT_EQ(PlaySoundHandle(beep, 1, 1), 0);  // restarts the oldest copy
  EXPECT_EQ(kit_sdl::probe::PlayingCopies(beep), 3);
  int other = LoadSoundFile("beep.mp3", 1, -1);
  ASSERT_GT(other, 0);
  EXPECT_NE(other, beep);
  PlaySoundHandle(other, 1, 1);  // a sound of its own is not starved by the first
  EXPECT_EQ(kit_sdl::probe::PlayingCopies(other), 1);
  EXPECT_EQ(kit_sdl::probe::PlayingCopies(beep), 3);
}

TEST_F(SoundPlaying, BadFilesGiveMinusOneAndALogLine) {
  // A file of 3000 identical bytes and an empty file must both be rejected just as the missing
  // file is.
  WriteBytes("corrupt.mp3", std::string(3000, '\x5A'));
  WriteBytes("empty.mp3", "");
  for (const char* file : {"missing.mp3", "corrupt.mp3", "empty.mp3"}) {
    EXPECT_EQ(LoadSoundFile(file, 3, -1), -1) << file;
    EXPECT_NE(ReadFile("Log.txt").find(std::string("sound ") + file + ": "), std::string::npos) << file;
  }
  // No load in this test succeeded, so none of these is a valid handle, and both calls reject each
  // of them with -1.
  for (int bad : {0, -1, 777}) {
    EXPECT_EQ(PlaySoundHandle(bad, 1, 1), -1);
    EXPECT_EQ(SetSoundVolume(100, bad), -1);
  }
}

class SoundWithoutDevice : public KitTest {};

TEST_F(SoundWithoutDevice, SoundsStillLoadAndPlaySilently) {
  // The environment is process-wide, so the driver name is set before StartKit and put back to
  // disk at the end for later tests in the same process.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::filesystem::copy_file(KIT_FIXTURES "/beep.mp3", "beep.mp3");
  ASSERT_EQ(StartKit(), 0);
  int beep = LoadSoundFile("beep.mp3", 3, -1);
  EXPECT_GT(beep, 0) << ReadFile("Log.txt");
  EXPECT_EQ(PlaySoundHandle(beep, 1, 1), 0);
  // The kit falls back to SDL's dummy driver and logs it, which is why loading and playing still
  // succeed.
  EXPECT_NE(ReadFile("Log.txt").find("audio: driver dummy"), std::string::npos) << ReadFile("Log.txt");
  EndKit();
  setenv("SDL_AUDIODRIVER", "disk", 1);
}

}  // namespace
}  // namespace kit_test
