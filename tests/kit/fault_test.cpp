// Library calls that fail where no test can make them fail from outside: this
// program is linked with --wrap for them, and its wrappers fail when told to.
// The kit must say so in Log.txt once, use nothing the failed call left behind,
// and draw or play again when the call works again.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <string>

#include "kit/kit.h"
#include "kit/sdl/probe.h"
#include "kit_fixture.h"

namespace kit_test {
namespace {

enum Call { kRendererInfo, kPlayChannel, kRenderText, kConvertSurface, kCreateTexture, kCalls };

// Call n (counted from 1 since Fail) fails when n >= first and every-th after it.
struct Fault {
  int every = 0;  // 0: the call is left alone
  int first = 1;
  int calls = 0;
  int failures = 0;
};
std::array<Fault, kCalls> faults;

void Fail(Call call, int every = 1, int first = 1) { faults[call] = Fault{every, first}; }
void Heal() { faults = {}; }
int Failures(Call call) { return faults[call].failures; }

bool Failing(Call call) {
  Fault& f = faults[call];
  if (f.every == 0) return false;
  int n = ++f.calls;
  bool fail = n >= f.first && (n - f.first) % f.every == 0;
  f.failures += fail ? 1 : 0;
  return fail;
}

}  // namespace
}  // namespace kit_test

using kit_test::Failing;

extern "C" {

int __real_SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info);
int __wrap_SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) {
  if (!Failing(kit_test::kRendererInfo)) return __real_SDL_GetRendererInfo(renderer, info);
  // What a failed call leaves in `info` means nothing; here it is a lie that shows
  // whoever believes it: another name, vsync, and textures of at most 7 pixels.
  *info = SDL_RendererInfo{};
  info->name = "poisoned renderer information";
  info->flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  info->max_texture_width = info->max_texture_height = 7;
  return SDL_SetError("renderer information withheld by the test");
}

int __real_Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops);
int __wrap_Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  if (Failing(kit_test::kPlayChannel)) return SDL_SetError("no channel for the test");
  return __real_Mix_PlayChannel(channel, chunk, loops);
}

SDL_Surface* __real_TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color colour);
SDL_Surface* __wrap_TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color colour) {
  if (Failing(kit_test::kRenderText)) {
    SDL_SetError("glyphs withheld by the test");
    return nullptr;
  }
  return __real_TTF_RenderUTF8_Blended(font, text, colour);
}

SDL_Surface* __real_SDL_ConvertSurfaceFormat(SDL_Surface* surface, Uint32 format, Uint32 flags);
SDL_Surface* __wrap_SDL_ConvertSurfaceFormat(SDL_Surface* surface, Uint32 format, Uint32 flags) {
  if (Failing(kit_test::kConvertSurface)) {
    SDL_OutOfMemory();
    return nullptr;
  }
  return __real_SDL_ConvertSurfaceFormat(surface, format, flags);
}

SDL_Texture* __real_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  if (Failing(kit_test::kCreateTexture)) {
    SDL_SetError("texture withheld by the test");
    return nullptr;
  }
  return __real_SDL_CreateTextureFromSurface(renderer, surface);
}

}  // extern "C"

namespace kit_test {
namespace {

const std::string kText = "カナトビ";

bool IsWhite(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool IsRed(Rgb c) { return Near(c, Rgb{255, 0, 0}, 8); }

struct Ink {
  int white = 0, red = 0;
  int right = -1;  // the rightmost white pixel
};

Ink InkOf(const Screenshot& shot) {
  Ink ink;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 400; ++x) {
      Rgb c = shot.At(x, y);
      if (IsWhite(c)) {
        ++ink.white;
        ink.right = std::max(ink.right, x);
      }
      ink.red += IsRed(c) ? 1 : 0;
    }
  return ink;
}

class FaultyKit : public StartedKit {
 protected:
  void TearDown() override {
    Heal();
    StartedKit::TearDown();
  }
};

class RendererInfoFails : public FaultyKit {
 protected:
  void SetUp() override {
    Fail(kRendererInfo);
    FaultyKit::SetUp();
  }
};

TEST_F(RendererInfoFails, TheKitStartsLogsItOnceAndBelievesNothingTheCallLeft) {
  ASSERT_GE(Failures(kRendererInfo), 1) << "the kit never asked";
  SetDefaultFontFace("MS UI Gothic", -1);
  SetDefaultFontSize(32);
  SetDefaultFontType(2);
  Ink ink;
  for (int frame = 0; frame < 100; ++frame) {
    ClearDrawTarget();
    ASSERT_EQ(DrawStringDefault(20, 30, kText.c_str(), MakeColor(255, 255, 255), 0), 0);
    if (frame == 99) ink = InkOf(Screenshot());
    PresentFrame();
    PumpMessages();
  }
  EXPECT_EQ(LogLinesWith("renderer: "), 1) << ReadFile("Log.txt");
  EXPECT_EQ(LogLinesWith("renderer information withheld by the test"), 1) << ReadFile("Log.txt");
  EXPECT_EQ(LogLinesWith("poisoned"), 0) << ReadFile("Log.txt");
  EXPECT_EQ(LogLinesWith("vsync"), 0) << ReadFile("Log.txt");
  // The whole text, four glyphs of about 32 pixels, not a head cut to 7 pixels.
  EXPECT_GT(ink.white, 150);
  EXPECT_GE(ink.right, 20 + 110);
}

class PlayChannelFails : public FaultyKit {
 protected:
  void SetUp() override {
    FaultyKit::SetUp();
    std::filesystem::copy_file(KIT_FIXTURES "/beep.mp3", "beep.mp3");
    beep = LoadSoundFile("beep.mp3", 3, -1);
    click = LoadSoundFile("beep.mp3", 1, -1);
    ASSERT_GT(beep, 0) << ReadFile("Log.txt");
    ASSERT_GT(click, 0) << ReadFile("Log.txt");
  }
  int beep = -1, click = -1;
};

TEST_F(PlayChannelFails, EachSoundSaysSoOnceAndPlaysAgainWhenTheMixerDoes) {
  Fail(kPlayChannel);
  for (int play = 0; play < 50; ++play) {
    EXPECT_EQ(PlaySoundHandle(beep, 1, 1), -1);
    EXPECT_EQ(PlaySoundHandle(click, 1, play % 2), -1);
  }
  // Play-and-wait does not wait for a copy that never started.
  EXPECT_EQ(PlaySoundHandle(beep, 0, 1), -1);
  EXPECT_EQ(Failures(kPlayChannel), 101);
  EXPECT_EQ(kit_sdl::probe::PlayingCopies(beep), 0);
  EXPECT_EQ(LogLinesWith("sound " + std::to_string(beep) + ": not played (no channel for the test)"), 1)
      << ReadFile("Log.txt");
  EXPECT_EQ(LogLinesWith("sound " + std::to_string(click) + ": not played (no channel for the test)"), 1)
      << ReadFile("Log.txt");
  EXPECT_EQ(LogLinesWith(": not played ("), 2) << ReadFile("Log.txt");

  Heal();
  // The failed plays left the copies as they were: all three are free to sound.
  for (int play = 0; play < 3; ++play) EXPECT_EQ(PlaySoundHandle(beep, 1, 1), 0);
  EXPECT_EQ(kit_sdl::probe::PlayingCopies(beep), 3);
  EXPECT_EQ(PlaySoundHandle(click, 1, 1), 0);
  EXPECT_EQ(kit_sdl::probe::PlayingCopies(click), 1);
  EXPECT_EQ(LogLinesWith(": not played ("), 2) << ReadFile("Log.txt");
}

// One step of turning a text into a texture, failing until the test heals it.
struct Step {
  const char* name;
  Call call;
  int every, first;
  bool fillShows;  // the text is drawn meanwhile, without its outline
};

void PrintTo(const Step& s, std::ostream* out) { *out << s.name; }

Rgba Grey(int, int) { return {100, 100, 100, 255}; }

class TextFails : public FaultyKit, public ::testing::WithParamInterface<Step> {
 protected:
  void SetUp() override {
    FaultyKit::SetUp();
    WritePng("grey.png", 400, 120, Grey);
    grey = LoadImageFile("grey.png", 0);
    ASSERT_GT(grey, 0);
    SetDefaultFontFace("MS UI Gothic", -1);
    SetDefaultFontSize(32);
    SetDefaultFontType(3);
  }
  // One frame of the game showing the text; its ink when asked for.
  Ink Frame(bool look, bool withText = true) {
    ClearDrawTarget();
    DrawImageAt(0, 0, grey, 0);
    if (withText) {
      EXPECT_EQ(DrawStringDefault(20, 30, kText.c_str(), MakeColor(255, 255, 255), MakeColor(255, 0, 0)), 0);
    }
    Ink ink = look ? InkOf(Screenshot()) : Ink{};
    PresentFrame();
    return ink;
  }
  int grey = -1;
};

TEST_P(TextFails, TheTextIsLoggedOnceTriedAgainNowAndThenAndDrawnOnceItWorks) {
  const Step& s = GetParam();
  constexpr int kFailingFrames = 300;  // five seconds
  Frame(false, false);                 // the background alone is on the screen
  Fail(s.call, s.every, s.first);
  long long rasterised = kit_sdl::probe::TextsRasterised();
  long long presented = kit_sdl::probe::FramesPresented();
  for (int frame = 0; frame < kFailingFrames; ++frame) {
    Ink ink = Frame(frame == 0 || frame == kFailingFrames - 1);
    if (frame != 0 && frame != kFailingFrames - 1) continue;
    if (s.fillShows) {
      EXPECT_GT(ink.white, 150) << "frame " << frame;
      EXPECT_EQ(ink.red, 0) << "frame " << frame;
    } else {
      EXPECT_EQ(ink.white, 0) << "frame " << frame;
    }
  }
  ASSERT_GE(Failures(s.call), 1) << "the kit never asked";
  EXPECT_EQ(LogLinesWith("text \"" + kText + "\": "), 1) << ReadFile("Log.txt");
  EXPECT_EQ(LogLinesWith("text \""), 1) << ReadFile("Log.txt");
  // Once, then about once a second: not every frame.
  long long tries = kit_sdl::probe::TextsRasterised() - rasterised;
  EXPECT_GE(tries, 1 + kFailingFrames / 120);
  EXPECT_LE(tries, 1 + kFailingFrames / 30);
  // The frame with the failing text changed once (the text came or did not), then
  // the retries left the picture alone and the unchanged frames were skipped.
  EXPECT_LE(kit_sdl::probe::FramesPresented() - presented, 1);

  Heal();
  int waited = 0;
  Ink ink;
  for (; waited < 120; ++waited) {
    ink = Frame(true);
    if (ink.white > 150 && ink.red > 80) break;
  }
  EXPECT_LE(waited, 61) << "white " << ink.white << ", outline " << ink.red;
  EXPECT_EQ(LogLinesWith("text \""), 1) << ReadFile("Log.txt");
  // A text that rendered is not tried again.
  rasterised = kit_sdl::probe::TextsRasterised();
  for (int frame = 0; frame < 150; ++frame) Frame(false);
  EXPECT_EQ(kit_sdl::probe::TextsRasterised(), rasterised);
}

INSTANTIATE_TEST_SUITE_P(
    TextFails, TextFails,
    ::testing::Values(Step{"Rendering", kRenderText, 1, 1, false},
                      // Each text renders twice, the fill and then its outline: every second call fails.
                      Step{"OutlineRendering", kRenderText, 2, 2, true},
                      Step{"ConversionToArgb", kConvertSurface, 1, 1, false},
                      Step{"TextureCreation", kCreateTexture, 1, 1, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kit_test
