// Images drawn for real and read back: plain, blended, cut and rotated drawing of
// a small picture, and files that cannot be drawn.
#include <cmath>
#include <limits>
#include <numbers>

#include "kit/kit.h"
#include "kit/sdl/probe.h"
#include "kit_fixture.h"

namespace kit_test {
namespace {

// The picture's size; Land and the reach check take its centre from the halves, 8 and 4, so
// changing these moves every expected position.
constexpr int kW = 16, kH = 8;
// kGrey matches what Grey fills, so a pixel the picture left untouched reads back as kGrey; kBlack
// is what ClearDrawTarget leaves.
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0},
    kGrey{100, 100, 100};

// The test picture, 16 x 8: red left half, green right half, a half-transparent
// blue 4 x 4 block at the top right and a fully transparent white block at the
// bottom left.
Rgba Picture(int x, int y) {
  // The two blocks do not overlap: one has x >= 12 and the other x < 4. Every other pixel falls to
  // the red and green split at x = 8.
  if (x >= 12 && y < 4) return {0, 0, 255, 128};
  if (x < 4 && y >= 4) return {255, 255, 255, 0};
  return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
}
Rgba Grey(int, int) { return {100, 100, 100, 255}; }

// What a pixel of the picture looks like drawn without alpha, and blended over a background.
Rgb Copied(int x, int y) {
  // The alpha is dropped: a copy of the fully transparent block reads as white.
  Rgba c = Picture(x, y);
  return {c.r, c.g, c.b};
}
Rgb Blended(int x, int y, Rgb under) {
  Rgba c = Picture(x, y);
  // Blending weighs top by alpha and adds 127 before dividing, so it rounds to the nearest value.
  // For the blue block, alpha 128 over kGrey gives red (100 * 127 + 127) / 255 = 50 and blue (255
  // * 128 + 100 * 127 + 127) / 255 = 178.
  auto mix = [&](int top, int bottom) { return (top * c.a + bottom * (255 - c.a) + 127) / 255; };
  return {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b)};
}

// Picture pixels well inside their block, where any drawing lands on the same colour.
struct Sample {
  int x, y;
};
// The samples cover all four regions, both blocks included; the clear-block samples (1,5) and
// (2,6) read white because the turned drawing copies without alpha.
constexpr Sample kSamples[] = {{1, 1}, {6, 1}, {9, 2}, {13, 1}, {14, 2}, {1, 5}, {2, 6}, {6, 6}, {10, 6}, {14, 6}};

// Writes the picture and a 200 x 200 grey square, loads both, and clears to black, so every test
// begins on a black target. A handle above 0 means the load worked.
class ImageDrawing : public StartedKit {
 protected:
  void SetUp() override {
    StartedKit::SetUp();
    WritePng("picture.png", kW, kH, Picture);
    WritePng("grey.png", 200, 200, Grey);
    picture = LoadImageFile("picture.png", 0);
    grey = LoadImageFile("grey.png", 0);
    ASSERT_GT(picture, 0);
    ASSERT_GT(grey, 0);
    ClearDrawTarget();
  }
  int picture = -1, grey = -1;
};

// Drawn with flag 0, every pixel is copied, the clear block as white. The three border checks show
// nothing spilled one pixel to the left, right or below.
TEST_F(ImageDrawing, PlainDrawingCopiesEveryPixelWithoutAlpha) {
  ASSERT_EQ(DrawImageAt(0, 0, grey, 0), 0);
  ASSERT_EQ(DrawImageAt(10, 20, picture, 0), 0);
  Screenshot shot;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(shot.At(10 + x, 20 + y), Copied(x, y)) << x << "," << y;
  EXPECT_EQ(shot.At(9, 20), kGrey);
  EXPECT_EQ(shot.At(10 + kW, 20), kGrey);
  EXPECT_EQ(shot.At(10, 20 + kH), kGrey);
}

// The tolerance of 2 per channel allows a renderer that rounds differently from Blended.
TEST_F(ImageDrawing, TransparentDrawingBlendsByAlpha) {
  ASSERT_EQ(DrawImageAt(0, 0, grey, 0), 0);
  ASSERT_EQ(DrawImageAt(10, 20, picture, 1), 0);
  Screenshot shot;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      EXPECT_TRUE(Near(shot.At(10 + x, 20 + y), Blended(x, y, kGrey), 2))
          << x << "," << y << ": " << shot.At(10 + x, 20 + y) << " for " << Blended(x, y, kGrey);
}

TEST_F(ImageDrawing, CutImageSharesTheSourcePixelsInsideItsRectangle) {
  // Cut rectangles are x, y, w, h in the source's pixels: this one is the top half of the right
  // half, columns 8 to 15 and rows 0 to 3.
  int cut = CutSubImage(8, 0, 8, 4, picture);  // green with the blue block
  ASSERT_GT(cut, 0);
  // A cut of a cut counts from the cut's own origin: x = 4 here is picture column 12, the start of
  // the blue block. Drawn with flag 0, it reads pure kBlue.
  int cutOfCut = CutSubImage(4, 0, 4, 4, cut);  // the blue block alone
  ASSERT_GT(cutOfCut, 0);
  EXPECT_NE(cut, picture);
  DrawImageAt(100, 100, cut, 0);
  DrawImageAt(200, 100, cutOfCut, 0);
  Screenshot shot;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(shot.At(100 + x, 100 + y), Copied(8 + x, y)) << x << "," << y;
  // One pixel past the cut's width, and then past its height, is still black: nothing beyond the
  // rectangle was drawn.
  EXPECT_EQ(shot.At(108, 100), kBlack);
  EXPECT_EQ(shot.At(100, 104), kBlack);
  EXPECT_EQ(shot.At(200, 100), kBlue);
  EXPECT_EQ(shot.At(203, 103), kBlue);
  EXPECT_EQ(shot.At(204, 100), kBlack);
}

// How Log.txt names a failed cut.
std::string CutLine(int x, int y, int w, int h, int source) {
  return "image cut " + std::to_string(w) + " x " + std::to_string(h) + " at " + std::to_string(x) + ", " +
         std::to_string(y) + " of image " + std::to_string(source) + ": ";
}

TEST_F(ImageDrawing, CutOutsideTheSourceFailsAndTheLogSaysWhy) {
  struct Rect {
    int x, y, w, h;
    const char* why;
  };
  // The cases are negative origins, zero sizes, overhangs of one (13 + 4 = 17 > 16, 5 + 4 = 9 > 8,
  // width 17, height 9), and x = 2147483647, where x + w is past the int range and must still be
  // reported as outside.
  for (Rect r : {Rect{-1, 0, 4, 4, "outside its 16 x 8"}, Rect{0, -1, 4, 4, "outside its 16 x 8"},
                 Rect{0, 0, 0, 4, "empty rectangle"}, Rect{0, 0, 4, 0, "empty rectangle"},
                 Rect{13, 0, 4, 4, "outside its 16 x 8"}, Rect{0, 5, 4, 4, "outside its 16 x 8"},
                 Rect{0, 0, 17, 8, "outside its 16 x 8"}, Rect{0, 0, 16, 9, "outside its 16 x 8"},
                 Rect{2147483647, 0, 2, 2, "outside its 16 x 8"}}) {
    EXPECT_EQ(CutSubImage(r.x, r.y, r.w, r.h, picture), -1) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    EXPECT_EQ(LogLinesWith(CutLine(r.x, r.y, r.w, r.h, picture) + r.why), 1) << ReadFile("Log.txt");
  }
  int whole = CutSubImage(0, 0, kW, kH, picture);
  EXPECT_GT(whole, 0);
  int right = CutSubImage(8, 0, 8, 8, picture);
  // A cut is checked against its own 8 x 8, not its source's 16 x 8, so width 9 fails here.
  EXPECT_EQ(CutSubImage(0, 0, 9, 1, right), -1);
  EXPECT_EQ(LogLinesWith(CutLine(0, 0, 9, 1, right) + "outside its 8 x 8"), 1) << ReadFile("Log.txt");
  // These three handles bring the failed cuts to 9 + 1 + 3 = 13, the count checked below.
  for (int bad : {0, -1, 999999}) {
    EXPECT_EQ(CutSubImage(0, 0, 1, 1, bad), -1);
    EXPECT_EQ(LogLinesWith(CutLine(0, 0, 1, 1, bad) + "no such image"), 1) << ReadFile("Log.txt");
  }
  // The cuts that worked left no line.
  EXPECT_EQ(LogLinesWith("image cut "), 13) << ReadFile("Log.txt");
}

TEST_F(ImageDrawing, AFailedCutAskedAgainAndAgainIsLoggedOnce) {
  // A hundred identical failures share one log line.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(CutSubImage(13, 0, 4, 4, picture), -1);
  EXPECT_EQ(LogLinesWith(CutLine(13, 0, 4, 4, picture)), 1) << ReadFile("Log.txt");
  // Ever new failed cuts fill the log only so far, and say where it stops.
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(CutSubImage(kW + i, 0, 1, 1, picture), -1);
  // Each x from 16 on is a new failed cut. The first of them is still logged; the cap of 100
  // covers every "image cut " line, the earlier one included.
  EXPECT_EQ(LogLinesWith(CutLine(kW, 0, 1, 1, picture)), 1);
  EXPECT_LE(LogLinesWith("image cut "), 100);
  EXPECT_EQ(LogLinesWith("further failed cuts go unlogged"), 1) << ReadFile("Log.txt");
}

// Angle in radians and scale as a factor; flipX and flipY are 0 or 1, passed straight to
// DrawImageRotated.
struct Turn {
  const char* name;
  double angle;
  double scale;
  int flipX, flipY;
};

void PrintTo(const Turn& t, std::ostream* out) { *out << t.name; }

class ImageRotated : public ImageDrawing, public ::testing::WithParamInterface<Turn> {};

// Where the centre of picture pixel (x, y) lands when drawn centred on (cx, cy):
// flipped first, then scaled and turned clockwise on the screen (y grows down).
void Land(const Turn& t, int x, int y, int cx, int cy, int& sx, int& sy) {
  // u and v are the pixel centre's offset from the picture centre (8, 4), flipped and then scaled.
  // For example, pixel (13,1) upright at scale 1 gives u = 5.5 and v = -2.5, landing at (405,247);
  // a quarter turn gives (402,255).
  double u = (x + 0.5 - kW / 2.0) * (t.flipX ? -1 : 1) * t.scale;
  double v = (y + 0.5 - kH / 2.0) * (t.flipY ? -1 : 1) * t.scale;
  // With y growing down, a positive angle turns clockwise on the screen.
  double c = std::cos(t.angle), s = std::sin(t.angle);
  // floor picks the pixel that contains the landed point.
  sx = static_cast<int>(std::floor(cx + u * c - v * s));
  sy = static_cast<int>(std::floor(cy + u * s + v * c));
}

TEST_P(ImageRotated, TurnsAboutTheCentreClockwise) {
  const Turn& t = GetParam();
  // Flag 0 copies without alpha, so every sample, the clear block too, can be compared exactly.
  ASSERT_EQ(DrawImageRotated(400, 250, t.scale, t.angle, picture, 0, t.flipX, t.flipY), 0);
  Screenshot shot;
  for (Sample p : kSamples) {
    int sx = 0, sy = 0;
    Land(t, p.x, p.y, 400, 250, sx, sy);
    EXPECT_EQ(shot.At(sx, sy), Copied(p.x, p.y)) << "picture " << p.x << "," << p.y << " at " << sx << "," << sy;
  }
  // Nothing far outside the turned picture.
  double reach = std::hypot(kW, kH) * t.scale / 2 + 2;
  // reach is half the diagonal times the scale plus 2: at scale 1 it is hypot(16, 8) / 2 + 2,
  // about 10.9, cast to 10. An upright picture ends at x = 407, so x = 410 must be black.
  for (int d : {-1, 1}) {
    EXPECT_EQ(shot.At(400 + d * static_cast<int>(reach), 250), kBlack);
    EXPECT_EQ(shot.At(400, 250 + d * static_cast<int>(reach)), kBlack);
  }
}

// FlippedXQuarterTurn checks that the flip is applied before the turn, as Land does it.
INSTANTIATE_TEST_SUITE_P(ImageRotated, ImageRotated,
                         ::testing::Values(Turn{"Upright", 0, 1, 0, 0}, Turn{"QuarterTurn", std::numbers::pi / 2, 1, 0, 0},
                                           Turn{"HalfTurn", std::numbers::pi, 1, 0, 0},
                                           Turn{"EighthTurn", std::numbers::pi / 4, 2, 0, 0},
                                           Turn{"Doubled", 0, 2, 0, 0}, Turn{"FlippedX", 0, 1, 1, 0},
                                           Turn{"FlippedY", 0, 1, 0, 1},
                                           Turn{"FlippedXQuarterTurn", std::numbers::pi / 2, 1, 1, 0},
                                           Turn{"FallAngle", 0.17453292519943295 * 7, 1, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ImageDrawing, RotatedTransparentDrawingLeavesWhatLiesBeneath) {
  DrawImageAt(300, 150, grey, 0);
  // Land takes picture (1,5) in the clear block to about (398,243) and picture (1,1) to (402,243),
  // both on the grey square, which covers 300 to 499 by 150 to 349.
  ASSERT_EQ(DrawImageRotated(400, 250, 1.0, std::numbers::pi / 2, picture, 1, 0, 0), 0);
  Screenshot shot;
  // A quarter turn takes the transparent bottom-left block to the top-left.
  EXPECT_EQ(shot.At(397, 243), kGrey);
  EXPECT_EQ(shot.At(402, 243), kRed);
}

TEST_F(ImageDrawing, BadHandlesDrawNothing) {
  // The 0 and 12345 handles are passed along with sound and picture + 100, and each draw must
  // return -1.
  int sound = LoadSoundFile("picture.png", 1, -1);  // not a sound; -1 anyway
  for (int bad : {0, -1, 12345, sound, picture + 100}) {
    EXPECT_EQ(DrawImageAt(10, 10, bad, 1), -1) << bad;
    EXPECT_EQ(DrawImageRotated(100, 100, 1.0, 0.5, bad, 1, 0, 0), -1) << bad;
  }
  Screenshot shot;
  // Every third pixel of the top-left 200 x 200, which holds both attempted draws, must still be
  // black.
  for (int y = 0; y < 200; y += 3)
    for (int x = 0; x < 200; x += 3) ASSERT_EQ(shot.At(x, y), kBlack) << x << "," << y;
}

TEST_F(ImageDrawing, AbsurdScalesAndAnglesDrawNothing) {
  // Zero, negative, enormous, infinite and NaN scales are all refused with -1.
  for (double scale : {0.0, -1.0, 1e9, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_EQ(DrawImageRotated(400, 250, scale, 0.5, picture, 1, 0, 0), -1) << scale;
  EXPECT_EQ(DrawImageRotated(400, 250, 1.0, std::numeric_limits<double>::infinity(), picture, 1, 0, 0), -1);
  // The 1e12 draw is the one that must land at the centre, checked after the screenshot.
  EXPECT_EQ(DrawImageRotated(400, 250, 1.0, 1e12, picture, 1, 0, 0), 0);  // a big angle is still an angle
  // A position far off the screen is accepted with 0, even though it draws nothing visible.
  EXPECT_EQ(DrawImageAt(2147483000, -2147483000, picture, 1), 0);  // far off the screen
  Screenshot shot;
  EXPECT_NE(shot.At(400, 250), kBlack);  // the turned picture, and nothing else broke
}

TEST_F(ImageDrawing, ClearDrawTargetClearsToBlack) {
  DrawImageAt(0, 0, grey, 0);
  ClearDrawTarget();
  Screenshot shot;
  EXPECT_EQ(shot.At(50, 50), kBlack);
}

// Opaque pictures, or opaque rectangles of a picture, are copied even when drawn
// as transparent; anything with a see-through pixel is blended.
Rgba Opaque(int x, int y) { return {(x * 37) & 255, (y * 53) & 255, (x * y) & 255, 255}; }
// A single pixel at (5,3) with alpha 254 is enough to make the whole image blend.
Rgba AllButOnePixelOpaque(int x, int y) {
  Rgba c = Opaque(x, y);
  if (x == 5 && y == 3) c.a = 254;
  return c;
}

// blends is the expected DrawsBlended entry for the draw made with the transparency flag.
struct Opacity {
  const char* name;
  Rgba (*colour)(int x, int y);
  bool alpha;            // the file has an alpha channel
  int cutX, cutY, cutW;  // the drawn rectangle (square), cutW 0 for the whole image
  bool blends;
};

void PrintTo(const Opacity& o, std::ostream* out) { *out << o.name; }

class ImageOpacity : public ImageDrawing, public ::testing::WithParamInterface<Opacity> {};

TEST_P(ImageOpacity, TransparentDrawingBlendsOnlyWhatCanShowThrough) {
  const Opacity& o = GetParam();
  // With alpha false, the PNG is written without an alpha channel, so every pixel is opaque and
  // the colour's alpha is not stored.
  WritePng("sample.png", kW, kH, o.colour, o.alpha);
  int sample = LoadImageFile("sample.png", 0);
  ASSERT_GT(sample, 0);
  // The cut is a cutW square. "CutBesideTheOnePixel" covers x 6 to 9 and y 0 to 3, which misses
  // (5,3), so it copies. "CutAroundTheOnePixel" covers x 4 to 5 and y 2 to 3, which includes it,
  // so it blends. "CutOverItsBlueBlock" reaches columns 12 and 13.
  int drawn = o.cutW ? CutSubImage(o.cutX, o.cutY, o.cutW, o.cutW, sample) : sample;
  ASSERT_GT(drawn, 0);
  int w = o.cutW ? o.cutW : kW, h = o.cutW ? o.cutW : kH;
  ASSERT_EQ(DrawImageAt(0, 0, grey, 0), 0);
  ASSERT_EQ(DrawImageAt(10, 20, drawn, 1), 0);
  ASSERT_EQ(DrawImageAt(40, 20, drawn, 0), 0);
  // There are three draws: grey copied, the sample with the flag, and the sample without. Only the
  // middle one may blend, and only when o.blends is set.
  EXPECT_EQ(kit_sdl::probe::DrawsBlended(), (std::vector<bool>{false, o.blends, false}));
  Screenshot shot;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The expected colour comes from the source at the cut's offset, not from (x, y).
      Rgba c = o.colour(o.cutX + x, o.cutY + y);
      Rgb whole{c.r, c.g, c.b};
      auto mix = [&](int top, int bottom) { return (top * c.a + bottom * (255 - c.a) + 127) / 255; };
      Rgb blended{mix(c.r, kGrey.r), mix(c.g, kGrey.g), mix(c.b, kGrey.b)};
      // Pixels with alpha 255, or from a file without alpha, must match exactly; see-through
      // pixels only need to be within 2 of the blend over grey.
      if (c.a == 255 || !o.alpha)
        EXPECT_EQ(shot.At(10 + x, 20 + y), whole) << x << "," << y;
      else
        EXPECT_TRUE(Near(shot.At(10 + x, 20 + y), blended, 2)) << x << "," << y << ": " << shot.At(10 + x, 20 + y);
      // The copy at x = 40 drawn with flag 0 always shows the raw colour, see-through pixels
      // included.
      EXPECT_EQ(shot.At(40 + x, 20 + y), whole) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ImageOpacity, ImageOpacity,
    ::testing::Values(Opacity{"OpaqueImage", Opaque, true, 0, 0, 0, false},
                      Opacity{"NoAlphaChannel", Opaque, false, 0, 0, 0, false},
                      Opacity{"OnePixelNearlyOpaque", AllButOnePixelOpaque, true, 0, 0, 0, true},
                      Opacity{"CutBesideTheOnePixel", AllButOnePixelOpaque, true, 6, 0, 4, false},
                      Opacity{"CutAroundTheOnePixel", AllButOnePixelOpaque, true, 4, 2, 2, true},
                      Opacity{"HalfTransparentImage", Picture, true, 0, 0, 0, true},
                      Opacity{"OpaqueCutOfIt", Picture, true, 0, 0, 4, false},
                      Opacity{"CutOverItsBlueBlock", Picture, true, 10, 0, 4, true},
                      Opacity{"CutOverItsClearBlock", Picture, true, 2, 4, 4, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ImageDrawing, CutOfAnOpaqueCutIsOpaqueAndACutOfACutKeepsItsSeeThroughPixels) {
  int left = CutSubImage(0, 0, 8, 8, picture);        // red, with the clear block at the bottom
  int top = CutSubImage(0, 0, 8, 4, left);            // red alone
  int corner = CutSubImage(0, 4, 4, 4, left);          // the clear block alone
  int rightTop = CutSubImage(4, 0, 4, 4, CutSubImage(8, 0, 8, 8, picture));  // the blue block
  for (int image : {left, top, corner, rightTop}) ASSERT_GT(image, 0);
  for (int image : {left, top, corner, rightTop}) DrawImageAt(0, 0, image, 1);
  // left contains the clear block, top is red alone, corner is the clear block, and rightTop is
  // the blue block: only top can be copied.
  EXPECT_EQ(kit_sdl::probe::DrawsBlended(), (std::vector<bool>{true, false, true, true}));
}

TEST_F(ImageDrawing, TurnedDrawingOfAnOpaqueImageStillBlendsItsCorners) {
  WritePng("opaque.png", kW, kH, Opaque);
  int opaque = LoadImageFile("opaque.png", 0);
  ASSERT_GT(opaque, 0);
  DrawImageAt(300, 150, grey, 0);
  ASSERT_EQ(DrawImageRotated(400, 250, 1.0, std::numbers::pi / 4, opaque, 1, 0, 0), 0);
  // The grey draw copies. The 45-degree turn blends even though every source pixel is opaque,
  // since the empty corners of its box must leave the grey showing.
  EXPECT_EQ(kit_sdl::probe::DrawsBlended(), (std::vector<bool>{false, true}));
  Screenshot shot;
  // Just outside the turned picture's corner, inside its bounding box: what lay beneath.
  EXPECT_EQ(shot.At(400 - 7, 250 - 7), kGrey);
  EXPECT_NE(shot.At(400, 250), kGrey);
}

struct BadFile {
  const char* name;
  const char* file;
  // Only the case named "Missing" skips writing, so "Empty" writes a file of zero bytes.
  std::string bytes;  // not written when empty and named "missing"
};

void PrintTo(const BadFile& f, std::ostream* out) { *out << f.name; }

class ImageFiles : public StartedKit, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ImageFiles, BadFileGivesMinusOneAndALogLine) {
  const BadFile& f = GetParam();
  if (std::string(f.name) != "Missing") WriteBytes(f.file, f.bytes);
  EXPECT_EQ(LoadImageFile(f.file, 0), -1);
  std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find(std::string("image ") + f.file + ": "), std::string::npos) << log;
  // After the failed load, PumpMessages still returns 0.
  EXPECT_EQ(PumpMessages(), 0);
}

// The explicit lengths, 21 below and 7 in the cut-off case, are needed because these literals hold
// zero bytes, which would otherwise end the string early.
const std::string kSignature = "\x89PNG\r\n\x1A\n";
// A PNG header claiming 100000 x 100000 pixels.
const std::string kHugeHeader = kSignature + std::string("\0\0\0\x0DIHDR\0\x01\x86\xA0\0\x01\x86\xA0\x08\x06\0\0\0", 21);

INSTANTIATE_TEST_SUITE_P(ImageFiles, ImageFiles,
                         ::testing::Values(BadFile{"Missing", "nothere.png", ""},
                                           BadFile{"Empty", "empty.png", ""},
                                           BadFile{"TextFile", "text.png", "not a picture at all\n"},
                                           BadFile{"CutOffPng", "cut.png", kSignature + std::string("\0\0\0\x0DIH", 7)},
                                           BadFile{"HugePng", "huge.png", kHugeHeader}),
                         [](const auto& p) { return std::string(p.param.name); });

// The game's largest picture is 800 x 500: one wider or taller than 4096 is
// refused before it decodes, with its size in Log.txt; 4096 a side still loads.
struct PictureSize {
  const char* name;
  int width, height;
  // When loads is set, a handle above 0 is expected; when not, -1 and a log line giving the size.
  bool loads;
};

void PrintTo(const PictureSize& s, std::ostream* out) { *out << s.name; }

class ImageSizes : public StartedKit, public ::testing::WithParamInterface<PictureSize> {};

TEST_P(ImageSizes, AtMost4096ASideLoadsAndLargerIsRefusedWithItsSize) {
  const PictureSize& s = GetParam();
  // The last argument, false, writes no alpha channel. At 4096 x 4096 the file is large but must
  // still load.
  WritePng("sized.png", s.width, s.height, Grey, false);
  const int image = LoadImageFile("sized.png", 0);
  const std::string log = ReadFile("Log.txt");
  if (!s.loads) {
    EXPECT_EQ(image, -1);
    // The line is matched only up to the height, so whatever follows the size in the log is left
    // open.
    const std::string line =
        "image sized.png: too large (" + std::to_string(s.width) + " x " + std::to_string(s.height);
    EXPECT_NE(log.find(line), std::string::npos) << log;
    return;
  }
  ASSERT_GT(image, 0) << log;
  ASSERT_EQ(DrawImageAt(0, 0, image, 0), 0);
  Screenshot shot;
  // The 4096-pixel square drawn at 0, 0 covers the whole 800 x 500 target, so both of its corners
  // read grey.
  EXPECT_EQ(shot.At(0, 0), kGrey);
  EXPECT_EQ(shot.At(799, 499), kGrey);
}

INSTANTIATE_TEST_SUITE_P(ImageSizes, ImageSizes,
                         ::testing::Values(PictureSize{"OneWiderThan4096", 4097, 1, false},
                                           PictureSize{"OneTallerThan4096", 1, 4097, false},
                                           PictureSize{"Exactly4096ASide", 4096, 4096, true}),
                         [](const auto& p) { return std::string(p.param.name); });

class ImageHandles : public StartedKit {};

TEST_F(ImageHandles, AreNeverZero) {
  WritePng("one.png", 1, 1, [](int, int) { return Rgba{1, 2, 3, 255}; });
  int first = LoadImageFile("one.png", 0);
  EXPECT_GT(first, 0);
  // A one-pixel cut at 0, 0 of a 1 x 1 image is the whole image and must succeed, with a handle
  // above its source's.
  EXPECT_GT(CutSubImage(0, 0, 1, 1, first), first);
}

}  // namespace
}  // namespace kit_test
