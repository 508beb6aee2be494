// The first thing a player sees: the window, its title and icon, and the title
// screen drawn from the data files.
#include "e2e_fixture.h"

namespace e2e {
namespace {

using TitleScreen = E2eTest;

TEST_F(TitleScreen, WindowIs800By500TitledInJapaneseWithAnIcon) {
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  const Rect g = x.Geometry(window);
  EXPECT_EQ(g.w, 800);
  EXPECT_EQ(g.h, 500);
  EXPECT_EQ(x.Property(window, "_NET_WM_NAME"), kWindowTitle);

  // _NET_WM_ICON: width, height, then width x height ARGB pixels, for each size given.
  const std::vector<unsigned long> icon = x.CardinalProperty(window, "_NET_WM_ICON");
  ASSERT_GE(icon.size(), 2u);
  const unsigned long w = icon[0], h = icon[1];
  EXPECT_GE(w, 16u);
  EXPECT_EQ(w, h);
  ASSERT_GE(icon.size(), 2 + w * h);
  int opaque = 0;
  for (unsigned long i = 0; i < w * h; ++i) opaque += (icon[2 + i] >> 24) > 0;
  EXPECT_GT(opaque, static_cast<int>(w * h / 4)) << "the icon is (nearly) transparent";
}

TEST_F(TitleScreen, BackgroundFloorAndRunnerStandWhereTheDataPutsThem) {
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  const Picture shot = x.Shot(window);
  Keep(shot, "title");
  const Picture expected = scenes.Title();
  // Outside the three texts, every pixel is the scene composed from pattern.png and back2.png.
  const Difference d = Compare(shot, expected, kTolerance, {text::kTitle, text::kLevelLine, text::kStart});
  EXPECT_EQ(d.count, 0) << d.Describe();
  // The texts are white and stand where they belong.
  for (const Rect& r : {text::kTitle, text::kLevelLine, text::kStart}) {
    EXPECT_GT(WhitePixels(shot, r), 150) << "no white text at (" << r.x << ", " << r.y << ")";
    EXPECT_GT(CompareIn(shot, expected, r, kTolerance).count, 150)
        << "nothing drawn at (" << r.x << ", " << r.y << ")";
  }
}

TEST_F(TitleScreen, OptionScreenChoosesTheLevelShownOnTheTitle) {
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  const Picture easy = x.Shot(window);
  x.Press({key::Letter('l')});
  // The option screen draws nothing but its texts on black.
  const auto options = x.WaitForShot(
      window, [](const Picture& p) { return WhitePixels(p, text::kOption) > 100; }, Ms(5000));
  ASSERT_TRUE(options) << "no option screen";
  Keep(*options, "options");
  const Picture black(800, 500);
  EXPECT_EQ(Compare(*options, black, 0, {{292, 92, 300, 260}}).count, 0)
      << "the option screen is not black around its texts";
  x.Press({key::Letter('h')});
  const auto hard = x.WaitForShot(
      window, [&](const Picture& p) { return TitleShows(p); }, Ms(5000));
  ASSERT_TRUE(hard) << "no title after H";
  // Only the level line changed: EASY became HARD.
  EXPECT_GT(CompareIn(*hard, easy, text::kLevelLine, kTolerance).count, 50);
  EXPECT_EQ(CompareIn(*hard, easy, text::kTitle, kTolerance).count, 0);
  EXPECT_EQ(CompareIn(*hard, easy, text::kStart, kTolerance).count, 0);
}

}  // namespace
}  // namespace e2e
