// Text drawn for real: the Japanese font fontconfig found, white glyphs inside
// their outline, the texture cache, and texts that must never crash.
#include <SDL_ttf.h>

#include <algorithm>

#include "kit/kit.h"
#include "kit/sdl/probe.h"
#include "kit_fixture.h"

namespace kit_test {
namespace {

// Colour of the background image painted by Grey, which ignores its coordinates and gives opaque
// grey everywhere; IsBackground accepts it within a tolerance of 4.
const Rgb kGrey{100, 100, 100};
Rgba Grey(int, int) { return {100, 100, 100, 255}; }

class TextDrawing : public StartedKit {
 protected:
  void SetUp() override {
    StartedKit::SetUp();
    // Every test starts on a 400x120 grey image drawn at (0, 0), the same area InkOf scans, so any
    // pixel not near grey was put there by the text.
    WritePng("grey.png", 400, 120, Grey);
    grey = LoadImageFile("grey.png", 0);
    ASSERT_GT(grey, 0);
    // These font settings match the ones the game's start-up sets in frame_test, so text here is
    // drawn as the game draws it.
    SetDefaultFontFace("MS UI Gothic", -1);
    SetDefaultFontSize(32);
    SetDefaultFontThickness(2);
    SetDefaultFontType(3);
    ClearDrawTarget();
    DrawImageAt(0, 0, grey, 0);
  }
  int grey = -1;
};

// Above 235 on every channel counts as white, so a slightly dimmed pixel inside an antialiased
// glyph still counts.
bool IsWhite(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool IsBackground(Rgb c) { return Near(c, kGrey, 4); }

// Counts each class of non-background pixel and their bounding box; left and top start at 10000
// and right and bottom at -1, so the first inked pixel sets all four and an empty screen leaves
// them unchanged.
struct Ink {
  int white = 0, outline = 0, other = 0;
  int left = 10000, top = 10000, right = -1, bottom = -1;
  int whiteNextToBackground = 0;  // white pixels with bare background beside them
};

// Each non-background pixel widens the box and lands in exactly one class: white first, then
// within 8 of the outline colour, else other, so blends between outline and background count as
// other.
Ink InkOf(const Screenshot& shot, Rgb outlineColour) {
  Ink ink;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 400; ++x) {
      Rgb c = shot.At(x, y);
      if (IsBackground(c)) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      if (IsWhite(c)) {
        ++ink.white;
        bool bare = false;
        // A white pixel with background on any of its four direct neighbours is one the outline
        // does not cover.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) bare = bare || IsBackground(shot.At(x + dx, y + dy));
        ink.whiteNextToBackground += bare ? 1 : 0;
      } else if (Near(c, outlineColour, 8)) {
        ++ink.outline;
      } else {
        ++ink.other;
      }
    }
  return ink;
}

struct Outline {
  const char* name;
  int r, g, b;
};

void PrintTo(const Outline& o, std::ostream* out) { *out << o.name; }

class TextOutline : public TextDrawing, public ::testing::WithParamInterface<Outline> {};

TEST_P(TextOutline, JapaneseTextIsWhiteInsideItsOutline) {
  const Outline& o = GetParam();
  // The outline colour comes from the row; ZeroIsBlack passes MakeColor(0, 0, 0) to check that a
  // zero colour still draws a black outline, as the outline count below requires.
  ASSERT_EQ(DrawStringDefault(20, 30, "カナトビ", MakeColor(255, 255, 255), MakeColor(o.r, o.g, o.b)), 0);
  Screenshot shot;
  Ink ink = InkOf(shot, Rgb{o.r, o.g, o.b});
  EXPECT_GT(ink.white, 150);
  EXPECT_GT(ink.outline, 80);
  // The outline is antialiased too, so a rare white pixel may see the background
  // through a faint edge; without an outline a third of them do.
  EXPECT_LT(ink.whiteNextToBackground * 20, ink.white) << ink.whiteNextToBackground << " of " << ink.white;
  // Top-left at (20, 30): the ink starts there or a little inside, four glyphs of about 32 px.
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.left, 26);
  EXPECT_GE(ink.top, 30);
  EXPECT_LE(ink.top, 40);
  // Four glyphs of about 32 px span about 128 px, so a width of at least 110 leaves room for side
  // bearings.
  EXPECT_GE(ink.right - ink.left, 110);
  // The bottom may reach 70, which allows 40 px below the top at 30 for a 32 px font and its
  // outline.
  EXPECT_LE(ink.bottom, 30 + 40);
}

// The name generator shows the rows as ZeroIsBlack and Red instead of their index.
INSTANTIATE_TEST_SUITE_P(TextOutline, TextOutline,
                         ::testing::Values(Outline{"ZeroIsBlack", 0, 0, 0}, Outline{"Red", 255, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TextDrawing, WithoutTheOutlineBitThereIsNoOutline) {
  // Type 2 differs from the fixture's 3 only in the lowest bit, the one this test's name calls the
  // outline bit.
  SetDefaultFontType(2);
  ASSERT_EQ(DrawStringDefault(20, 30, "カナトビ", MakeColor(255, 255, 255), 0), 0);
  Screenshot shot;
  Ink ink = InkOf(shot, Rgb{0, 0, 0});
  EXPECT_GT(ink.white, 150);
  EXPECT_EQ(ink.outline, 0);
  // Without an outline, more than a fifth of the white pixels touch background, against the
  // one-in-twenty bound with an outline.
  EXPECT_GT(ink.whiteNextToBackground * 5, ink.white) << ink.whiteNextToBackground << " of " << ink.white;
}

TEST_F(TextDrawing, ColourComesFromMakeColor) {
  SetDefaultFontType(2);
  // The solid square has pixels well inside its shape that carry the exact colour with no
  // antialiasing blend; the scan stops at the first match in the 40 by 40 box from (20, 30).
  ASSERT_EQ(DrawStringDefault(20, 30, "■", MakeColor(10, 200, 30), 0), 0);
  Screenshot shot;
  bool found = false;
  for (int y = 30; y < 70 && !found; ++y)
    for (int x = 20; x < 60 && !found; ++x) found = shot.At(x, y) == Rgb{10, 200, 30};
  EXPECT_TRUE(found);
}

TEST_F(TextDrawing, FontconfigChoosesAFaceWithKana) {
  std::string file = kit_sdl::probe::FontFileOf("MS UI Gothic");
  ASSERT_FALSE(file.empty());
  // Drawing once makes the kit resolve the face, which writes the font line with the chosen file
  // path into Log.txt.
  DrawStringDefault(0, 0, "カ", MakeColor(255, 255, 255), 0);
  EXPECT_NE(ReadFile("Log.txt").find("font \"MS UI Gothic\": " + file), std::string::npos) << ReadFile("Log.txt");
  // Opens the same file directly through SDL_ttf at size 16 and asks it about the glyphs without
  // going through the kit.
  TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
  ASSERT_NE(font, nullptr);
  for (Uint32 c : {0x30AB, 0x30CA, 0x30FC, 0x3042}) EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << std::hex << c;
  TTF_CloseFont(font);
}

TEST_F(TextDrawing, SameTextsAsLastFrameRasteriseNothing) {
  // Each frame draws four texts at fixed places and presents; only the last text changes between
  // calls.
  auto frame = [](const char* entry) {
    ClearDrawTarget();
    DrawStringDefault(10, 10, "Q.", MakeColor(255, 255, 255), 0);
    DrawStringDefault(60, 10, "1", MakeColor(255, 255, 255), 0);
    DrawStringDefault(10, 60, "かなとび", MakeColor(255, 255, 255), 0);
    DrawStringDefault(10, 100, entry, MakeColor(255, 255, 255), 0);
    PresentFrame();
  };
  frame("ka");
  long long after = kit_sdl::probe::TextsRasterised();
  frame("ka");
  // An identical second frame rasterises nothing; changing one of the four texts rasterises only
  // that one.
  EXPECT_EQ(kit_sdl::probe::TextsRasterised(), after);
  frame("kan");  // one text changed
  EXPECT_EQ(kit_sdl::probe::TextsRasterised(), after + 1);
  // The same bytes in another colour or font setting are another picture.
  DrawStringDefault(10, 10, "Q.", MakeColor(255, 0, 0), 0);
  EXPECT_EQ(kit_sdl::probe::TextsRasterised(), after + 2);
  // A size change alone also makes a new picture.
  SetDefaultFontSize(24);
  DrawStringDefault(10, 10, "Q.", MakeColor(255, 255, 255), 0);
  EXPECT_EQ(kit_sdl::probe::TextsRasterised(), after + 3);
}

TEST_F(TextDrawing, TextsNotDrawnForAWhileAreDropped) {
  // Five different texts in one frame, so the cache holds at least five entries after the present.
  for (int i = 0; i < 5; ++i) DrawStringDefault(10, 10 + i, ("text " + std::to_string(i)).c_str(), 0xFFFFFF, 0);
  PresentFrame();
  std::size_t full = kit_sdl::probe::TextsCached();
  EXPECT_GE(full, 5u);
  // Three hundred frames that draw only "kept" age every other text out, leaving that one entry.
  for (int frame = 0; frame < 300; ++frame) {
    ClearDrawTarget();
    DrawStringDefault(10, 10, "kept", 0xFFFFFF, 0);
    PresentFrame();
  }
  EXPECT_EQ(kit_sdl::probe::TextsCached(), 1u);
}

TEST_F(TextDrawing, EverNewTextsKeepTheCacheBounded) {
  // 3000 distinct texts with a present after every 100 (i = 99, 199, ...), 30 presents in all,
  // must never push the cache past 1024 entries.
  for (int i = 0; i < 3000; ++i) {
    DrawStringDefault(10, 10, std::to_string(i).c_str(), 0xFFFFFF, 0);
    if (i % 100 == 99) {
      PresentFrame();
      ClearDrawTarget();
    }
  }
  PresentFrame();
  EXPECT_LE(kit_sdl::probe::TextsCached(), 1024u);
  // And ever new texts within one frame too.
  for (int i = 0; i < 3000; ++i) DrawStringDefault(10, 10, ("same frame " + std::to_string(i)).c_str(), 0xFFFFFF, 0);
  // No present happens between these 3000 draws, so the bound must also hold inside a single
  // frame.
  EXPECT_LE(kit_sdl::probe::TextsCached(), 1024u);
}

// One row of bytes to draw under a code page; inks and fails say what the screen and Log.txt must
// then show.
struct OddText {
  const char* name;
  int codePage;
  std::string bytes;
  bool inks;   // something visible is expected
  bool fails;  // the font cannot render it, and Log.txt says so
};

void PrintTo(const OddText& t, std::ostream* out) { *out << t.name; }

class TextOdd : public TextDrawing, public ::testing::WithParamInterface<OddText> {};

TEST_P(TextOdd, DrawsWhatItCanAndNeverCrashes) {
  const OddText& t = GetParam();
  SetCharEncoding(t.codePage);
  int result = DrawStringDefault(20, 30, t.bytes.c_str(), MakeColor(255, 255, 255), 0);
  // Either result is accepted; the row only fixes whether ink appears and whether a log line is
  // written.
  EXPECT_TRUE(result == 0 || result == -1);
  Screenshot shot;
  Ink ink = InkOf(shot, Rgb{0, 0, 0});
  if (t.inks) {
    EXPECT_GT(ink.white, 20);
    // Visible ink must start near the x of 20 the text was drawn at, not be pushed right by
    // leading odd bytes.
    EXPECT_LE(ink.left, 30);
  } else {
    EXPECT_EQ(ink.white, 0);
  }
  // A failing row gives exactly one "text \"" line, and a row that renders gives none.
  EXPECT_EQ(LogLinesWith("text \""), t.fails ? 1 : 0) << ReadFile("Log.txt");
  PresentFrame();
  // After the odd draw and a present, PumpMessages must still return 0, as it does after a normal
  // frame.
  EXPECT_EQ(PumpMessages(), 0);
}

// Appends whole copies of piece while the next one still fits, so a multi-byte character is never
// cut; a two-byte piece with 100000 bytes gives 50000 copies, exactly 100000 bytes.
std::string Repeat(const std::string& piece, std::size_t bytes) {
  std::string out;
  while (out.size() + piece.size() <= bytes) out += piece;
  return out;
}

// The rows run from empty and broken byte sequences to 100000-byte texts under both code pages;
// only the zero-width rows expect no ink and a log line.
INSTANTIATE_TEST_SUITE_P(
    TextOdd, TextOdd,
    ::testing::Values(OddText{"Empty", 65001, "", false, false},
                      OddText{"LoneBytes", 65001, "\xFF\xFE\x80", true, false},
                      OddText{"CutOffKana", 65001, "a\xE3\x81", true, false},
                      OddText{"Overlong", 65001, "\xC0\xAF", true, false},
                      OddText{"ControlCharacters", 65001, "\t\r\nA", true, false},
                      OddText{"HundredThousandLatinBytes", 65001, std::string(100000, 'W'), true, false},
                      OddText{"HundredThousandKanaBytes", 65001, Repeat("あ", 100000), true, false},
                      OddText{"BadShiftJis", 932, "\x83\x4A\x80\xFD\x83", true, false},
                      OddText{"HundredThousandShiftJisBytes", 932, Repeat("\x83\x4A", 100000), true, false},
                      // Nothing but zero-width characters: the font has no picture of it to give.
                      OddText{"ZeroWidthSpace", 65001, "\xE2\x80\x8B", false, true},
                      OddText{"ByteOrderMark", 65001, "\xEF\xBB\xBF", false, true}),
    [](const auto& p) { return std::string(p.param.name); });

// U+200B ZERO WIDTH SPACE alone: SDL_ttf refuses a text of no width.
const char* const kUnrenderable = "\xE2\x80\x8B";

TEST_F(TextDrawing, TextThatNeverRendersIsLoggedOnceAndTriedOnlyNowAndThen) {
  constexpr int kFrames = 600;  // ten seconds of the game
  PresentFrame();
  long long rasterisedBefore = kit_sdl::probe::TextsRasterised();
  long long presentedBefore = kit_sdl::probe::FramesPresented();
  for (int frame = 0; frame < kFrames; ++frame) {
    ClearDrawTarget();
    DrawImageAt(0, 0, grey, 0);
    EXPECT_EQ(DrawStringDefault(20, 30, "Q.", MakeColor(255, 255, 255), 0), 0);
    // This text never renders, yet the call returns 0 every frame, a stricter demand than the 0 or
    // -1 TextOdd accepts.
    EXPECT_EQ(DrawStringDefault(80, 30, kUnrenderable, MakeColor(255, 255, 255), 0), 0);
    PresentFrame();
  }
  EXPECT_EQ(LogLinesWith(std::string("text \"") + kUnrenderable + "\": "), 1) << ReadFile("Log.txt");
  EXPECT_EQ(LogLinesWith("text \""), 1) << ReadFile("Log.txt");
  // "Q." once, the failing text once and about once a second after that.
  long long rasterised = kit_sdl::probe::TextsRasterised() - rasterisedBefore;
  // With 600 frames, 2 + 600/120 = 7 and 2 + 600/30 = 22, so retries come no more often than every
  // 30 frames and no less often than every 120.
  EXPECT_GE(rasterised, 2 + kFrames / 120);
  EXPECT_LE(rasterised, 2 + kFrames / 30);
  // The retries change nothing on the screen, so the unchanged frames are still skipped.
  EXPECT_LE(kit_sdl::probe::FramesPresented() - presentedBefore, 2);
}

// A null text is refused with -1.
TEST_F(TextDrawing, NullTextDrawsNothing) { EXPECT_EQ(DrawStringDefault(0, 0, nullptr, 0, 0), -1); }

}  // namespace
}  // namespace kit_test
