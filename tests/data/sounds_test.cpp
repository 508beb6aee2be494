// The five sounds: each decodes through SDL_mixer as the kit loads it, is heard, does not clip,
// and lasts about as long as its moment in the game allows.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "rgba_image.h"

namespace {

struct SoundCase {
  const char* file;
  double shortestMs;
  double longestMs;
};

// The key click must be over before the next key can be taken; the fall whistle lasts about as
// long as the fall; the others are short enough not to pile up in a quick race.
const SoundCase kSounds[] = {
    {"sound_keyin.mp3", 5, 80},    {"sound_correct.mp3", 200, 1000}, {"sound_incorrect.mp3", 150, 800},
    {"sound_fall.mp3", 800, 1400}, {"sound_clear.mp3", 600, 2000},
};

// Test names and failures show the file, not the bytes of the case.
void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.file; }

class Sounds : public ::testing::TestWithParam<SoundCase> {
 protected:
  static void SetUpTestSuite() {
    // no sound card is needed to decode
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    opened_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    if (opened_) Mix_QuerySpec(&rate_, &format_, &channels_);
  }
  static void TearDownTestSuite() {
    if (opened_) Mix_CloseAudio();
    SDL_Quit();
  }

  // Samples of the decoded sound, in the mixer's own format (checked to be signed 16-bit).
  static std::vector<std::int16_t> Decode(const std::string& path) {
    std::vector<std::int16_t> samples;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) return samples;
    samples.resize(chunk->alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return samples;
  }

  static double Milliseconds(const std::vector<std::int16_t>& samples) {
    return 1000.0 * static_cast<double>(samples.size()) / channels_ / rate_;
  }

  static bool opened_;
  static int rate_;
  static Uint16 format_;
  static int channels_;
};

bool Sounds::opened_ = false;
int Sounds::rate_ = 0;
Uint16 Sounds::format_ = 0;
int Sounds::channels_ = 0;

TEST_P(Sounds, DecodesAudiblyWithoutClipping) {
  ASSERT_TRUE(opened_) << Mix_GetError();
  ASSERT_EQ(format_, AUDIO_S16SYS);
  const std::vector<std::int16_t> samples = Decode(DataFile(GetParam().file));
  ASSERT_FALSE(samples.empty()) << GetParam().file << ": " << Mix_GetError();
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 32768 / 10) << GetParam().file << " is too quiet to hear over the others";
  EXPECT_LT(peak, 32767 * 95 / 100) << GetParam().file << " reaches full scale";
}

TEST_P(Sounds, LastsAsLongAsItsMoment) {
  ASSERT_TRUE(opened_) << Mix_GetError();
  const std::vector<std::int16_t> samples = Decode(DataFile(GetParam().file));
  ASSERT_FALSE(samples.empty()) << GetParam().file;
  const double ms = Milliseconds(samples);
  EXPECT_GE(ms, GetParam().shortestMs) << GetParam().file;
  EXPECT_LT(ms, GetParam().longestMs) << GetParam().file;
}

// "sound_keyin.mp3" is shown as "keyin"
std::string SoundName(const ::testing::TestParamInfo<SoundCase>& param) {
  const std::string file = param.param.file;
  return file.substr(6, file.find('.') - 6);
}

INSTANTIATE_TEST_SUITE_P(Files, Sounds, ::testing::ValuesIn(kSounds), SoundName);

std::string ReadAll(const std::string& path) {
  std::string bytes;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return bytes;
  const Sint64 size = SDL_RWsize(rw);
  bytes.resize(static_cast<std::size_t>(std::max<Sint64>(size, 0)));
  bytes.resize(SDL_RWread(rw, bytes.data(), 1, bytes.size()));
  SDL_RWclose(rw);
  return bytes;
}

// The kit is asked for MP3: an ID3 tag or an MPEG audio frame header first, not a renamed WAV.
TEST(SoundFiles, AreMp3Streams) {
  for (const SoundCase& c : kSounds) {
    const std::string bytes = ReadAll(DataFile(c.file));
    ASSERT_GE(bytes.size(), 4u) << c.file;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    const bool id3 = bytes.compare(0, 3, "ID3") == 0;
    const bool layer3 = b0 == 0xFF && (b1 & 0xE6) == 0xE2;  // frame sync, layer III
    EXPECT_TRUE(id3 || layer3) << c.file;
  }
}

// A player tells the moments apart by ear: no two sounds are the same recording.
TEST(SoundFiles, AllDiffer) {
  std::vector<std::string> contents;
  for (const SoundCase& c : kSounds) {
    contents.push_back(ReadAll(DataFile(c.file)));
    ASSERT_FALSE(contents.back().empty()) << c.file;
  }
  for (std::size_t a = 0; a < contents.size(); ++a)
    for (std::size_t b = a + 1; b < contents.size(); ++b)
      EXPECT_NE(contents[a], contents[b]) << kSounds[a].file << " and " << kSounds[b].file;
}

}  // namespace
