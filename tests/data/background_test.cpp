// The background back2.png: its size, and calm colours where the screens write white text.
#include <gtest/gtest.h>

#include "rgba_image.h"

namespace {

struct Region {
  int x0, y0, x1, y1;
};

double Luminance(const std::uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

TEST(Background, FillsTheWindow) {
  const RgbaImage back = LoadRgba(DataFile("back2.png"));
  ASSERT_TRUE(back.Loaded()) << IMG_GetError();
  EXPECT_EQ(back.width, 800);
  EXPECT_EQ(back.height, 500);
}

// White text with a one-pixel black rim reads on anything but near-white ground: keep the
// rows where the screens write (question and entry, title, level, prompt) mid to dark.
TEST(Background, TextRowsStayDarkEnoughForWhiteText) {
  const RgbaImage back = LoadRgba(DataFile("back2.png"));
  ASSERT_TRUE(back.Loaded() && back.width >= 800 && back.height >= 500);
  for (const Region& r : {Region{30, 80, 800, 190}, Region{285, 150, 600, 190}, Region{285, 320, 600, 360},
                          Region{300, 400, 600, 440}}) {
    int bright = 0;
    double sum = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) {
        const double l = Luminance(back.At(x, y));
        sum += l;
        bright += l > 170;
      }
    const int count = (r.x1 - r.x0) * (r.y1 - r.y0);
    EXPECT_LT(sum / count, 110) << "region at (" << r.x0 << "," << r.y0 << ")";
    EXPECT_LT(bright, count / 200) << "region at (" << r.x0 << "," << r.y0 << ")";
  }
}

// Below the floor the runner falls into a chasm: darker the deeper it goes.
TEST(Background, ChasmDarkensWithDepth) {
  const RgbaImage back = LoadRgba(DataFile("back2.png"));
  ASSERT_TRUE(back.Loaded() && back.width >= 800 && back.height >= 500);
  auto band = [&](int y0, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 100; x < 700; ++x) sum += Luminance(back.At(x, y));
    return sum / ((y1 - y0) * 600);
  };
  EXPECT_GT(band(300, 340), band(380, 420));
  EXPECT_GT(band(380, 420), band(460, 500));
  EXPECT_LT(band(460, 500), 30);
}

}  // namespace
