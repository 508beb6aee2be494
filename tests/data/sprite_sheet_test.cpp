// The sprite sheet pattern.png: the 26 rectangles the game cuts hold the runner and the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "rgba_image.h"

namespace {

struct Cut {
  int x, y, w, h;
};

// The game's cuts: six runner frames along the top, then 32 x 32 tiles nine to a row.
Cut CutOf(int entry) {
  if (entry < 6) return {48 * entry, 0, 48, 64};
  const int k = entry - 6;
  return {32 * (k % 9), 64 + 32 * (k / 9), 32, 32};
}

constexpr int kEntries = 26;
constexpr int kIntactTile = 9;
constexpr int kFirstCrumble = 10;
constexpr int kGoneTile = 25;

class SpriteSheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sheet_ = new RgbaImage(LoadRgba(DataFile("pattern.png"))); }
  static void TearDownTestSuite() { delete sheet_; }

  static std::vector<std::uint8_t> Pixels(int entry) {
    const Cut c = CutOf(entry);
    std::vector<std::uint8_t> out;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) {
        const std::uint8_t* p = sheet_->At(x, y);
        // colour under a fully transparent pixel is invisible: count it as nothing
        if (p[3] == 0)
          out.insert(out.end(), {0, 0, 0, 0});
        else
          out.insert(out.end(), p, p + 4);
      }
    return out;
  }
  static double OpaqueShare(int entry) {
    const Cut c = CutOf(entry);
    int solid = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) solid += sheet_->Alpha(x, y) >= 128;
    return static_cast<double>(solid) / (c.w * c.h);
  }
  static double ClearShare(int entry) {
    const Cut c = CutOf(entry);
    int clear = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) clear += sheet_->Alpha(x, y) == 0;
    return static_cast<double>(clear) / (c.w * c.h);
  }

  // Every test reads pixels of the cuts: a sheet too small for them fails first, and reads nothing.
  static bool HoldsCuts() { return sheet_->Loaded() && sheet_->width >= 288 && sheet_->height >= 160; }

  static RgbaImage* sheet_;
};

RgbaImage* SpriteSheet::sheet_ = nullptr;

TEST_F(SpriteSheet, HoldsEveryCut) {
  ASSERT_TRUE(sheet_->Loaded()) << IMG_GetError();
  EXPECT_GE(sheet_->width, 288);
  EXPECT_GE(sheet_->height, 160);
}

TEST_F(SpriteSheet, EveryCutButTheGoneTileShowsSomething) {
  ASSERT_TRUE(HoldsCuts());
  for (int entry = 0; entry < kEntries; ++entry) {
    if (entry == kGoneTile) continue;
    // a runner frame is a figure on a clear ground, a tile at least a visible fragment
    const double least = entry < 6 ? 0.12 : 0.02;
    EXPECT_GT(OpaqueShare(entry), least) << "entry " << entry;
  }
}

TEST_F(SpriteSheet, RunnerFramesAreFiguresOnClearGround) {
  ASSERT_TRUE(HoldsCuts());
  for (int entry = 0; entry < 6; ++entry) {
    const Cut c = CutOf(entry);
    EXPECT_LT(OpaqueShare(entry), 0.5) << "entry " << entry;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {47, 0}, {0, 63}, {47, 63}})
      EXPECT_EQ(sheet_->Alpha(c.x + dx, c.y + dy), 0) << "corner of entry " << entry;
  }
}

// Drawn at y = 196 the frame's bottom row is y = 259: the feet stand on the floor at 260.
TEST_F(SpriteSheet, RunnerFramesStandOnTheBottomRows) {
  ASSERT_TRUE(HoldsCuts());
  for (int entry = 0; entry < 6; ++entry) {
    const Cut c = CutOf(entry);
    int lowest = -1;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x)
        if (sheet_->Alpha(x, y) >= 128) lowest = y - c.y;
    EXPECT_GE(lowest, 60) << "entry " << entry;
  }
}

TEST_F(SpriteSheet, RunnerFramesAllDiffer) {
  ASSERT_TRUE(HoldsCuts());
  std::set<std::vector<std::uint8_t>> frames;
  for (int entry = 0; entry < 6; ++entry) frames.insert(Pixels(entry));
  EXPECT_EQ(frames.size(), 6u);
}

// The runner walks on the top rows of the end pieces and the intact tile: no holes there.
TEST_F(SpriteSheet, FloorPiecesAreSolidOnTop) {
  ASSERT_TRUE(HoldsCuts());
  for (int entry : {6, 7, 8, kIntactTile}) {
    const Cut c = CutOf(entry);
    for (int y = c.y; y < c.y + 4; ++y)
      for (int x = c.x; x < c.x + c.w; ++x)
        ASSERT_EQ(sheet_->Alpha(x, y), 255)
            << "entry " << entry << " at (" << x - c.x << "," << y - c.y << ")";
    EXPECT_GT(OpaqueShare(entry), 0.9) << "entry " << entry;
  }
}

TEST_F(SpriteSheet, GoneTileIsMostlyClearAndUnlikeTheIntactOne) {
  ASSERT_TRUE(HoldsCuts());
  EXPECT_GT(ClearShare(kGoneTile), 0.95);
  EXPECT_NE(Pixels(kGoneTile), Pixels(kIntactTile));
}

TEST_F(SpriteSheet, CrumblingFramesAllDiffer) {
  ASSERT_TRUE(HoldsCuts());
  for (int a = kFirstCrumble; a <= kGoneTile; ++a)
    for (int b = a + 1; b <= kGoneTile; ++b)
      EXPECT_NE(Pixels(a), Pixels(b)) << "entries " << a << " and " << b;
  EXPECT_NE(Pixels(kFirstCrumble), Pixels(kIntactTile));
}

// A crumbling tile loses stone as it goes: each frame holds no more than the one before, give or
// take the few pixels a falling piece moves into, and the last ones hold far less than the first.
TEST_F(SpriteSheet, CrumblingFramesLoseStone) {
  ASSERT_TRUE(HoldsCuts());
  double before = OpaqueShare(kIntactTile);
  for (int entry = kFirstCrumble; entry <= kGoneTile; ++entry) {
    const double now = OpaqueShare(entry);
    EXPECT_LE(now, before + 0.02) << "entry " << entry;
    before = now;
  }
  EXPECT_LT(OpaqueShare(kGoneTile - 1), OpaqueShare(kIntactTile) / 2);
}

}  // namespace
