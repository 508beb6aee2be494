// The window icon images of resource 101: every size there, square, with a clear ground.
#include <gtest/gtest.h>

#include <string>

#include "rgba_image.h"

namespace {

class Icon : public ::testing::TestWithParam<int> {};

TEST_P(Icon, IsASquareFigureOnAClearGround) {
  const int size = GetParam();
  // For size 48 this reads icon_48.png from the icon folder that the build names.
  const std::string path = std::string(KANATOBI_ICON_DIR) + "/icon_" + std::to_string(size) + ".png";
  const RgbaImage icon = LoadRgba(path);
  ASSERT_TRUE(icon.Loaded()) << path << ": " << IMG_GetError();
  EXPECT_EQ(icon.width, size);
  EXPECT_EQ(icon.height, size);
  int solid = 0, clear = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixels with alpha from 1 to 127 count as neither solid nor clear.
      solid += icon.Alpha(x, y) >= 128;
      clear += icon.Alpha(x, y) == 0;
    }
  // Both counts must pass an eighth of the area: at 32 pixels, more than 128 of the 1024.
  EXPECT_GT(solid, size * size / 8) << path;
  EXPECT_GT(clear, size * size / 8) << path;
  EXPECT_EQ(icon.Alpha(0, 0), 0) << path;
}

INSTANTIATE_TEST_SUITE_P(Sizes, Icon, ::testing::Values(16, 24, 32, 48, 256));

}  // namespace
