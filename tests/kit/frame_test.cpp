// Frames that change nothing: skipped without a present, yet read back and shown
// right; any change, an uncovered window or a lost render target draws again, and
// a window uncovered in the background shows its frame again.
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <thread>

#include "kit/kit.h"
#include "kit/sdl/probe.h"
#include "kit_fixture.h"
// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/Xlib.h>

namespace kit_test {
namespace {

const Rgb kGrey{100, 100, 100}, kBlack{0, 0, 0};
Rgba Grey(int, int) { return {100, 100, 100, 255}; }
// Red on the left, green on the right, a half-transparent blue top-right corner.
Rgba Sprite(int x, int y) {
  if (x >= 12 && y < 4) return {0, 0, 255, 128};
  return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
}

// What a frame draws; each change to the title-like scene is one field.
struct Scene {
  int spriteX = 300;
  bool cut = false;  // the sprite's left half in place of the whole sprite
  int transparent = 1;
  double angle = 0.5;
  int flipX = 0;
  const char* text = "game [S]tart";
  unsigned int textColour = 0xFFFFFF;
  int textX = 100;
  bool extraDraw = false;
  bool backgroundLast = false;  // the same draws in another order
};

class Frames : public StartedKit {
 protected:
  void SetUp() override {
    StartedKit::SetUp();
    WritePng("grey.png", 800, 500, Grey);
    WritePng("sprite.png", 16, 8, Sprite);
    background = LoadImageFile("grey.png", 0);
    sprite = LoadImageFile("sprite.png", 0);
    half = CutSubImage(0, 0, 8, 8, sprite);
    ASSERT_GT(background, 0);
    ASSERT_GT(sprite, 0);
    ASSERT_GT(half, 0);
    SetDefaultFontFace("MS UI Gothic", -1);
    SetDefaultFontSize(32);
    SetDefaultFontType(3);
  }

  void Draw(const Scene& s) {
    ClearDrawTarget();
    if (!s.backgroundLast) DrawImageAt(0, 0, background, 1);
    DrawImageAt(s.spriteX, 200, s.cut ? half : sprite, s.transparent);
    DrawImageRotated(600, 300, 2.0, s.angle, sprite, 1, s.flipX, 0);
    DrawStringDefault(s.textX, 400, s.text, s.textColour, 0);
    if (s.extraDraw) DrawImageAt(10, 10, sprite, 1);
    if (s.backgroundLast) DrawImageAt(0, 0, background, 1);
  }

  // Draws the scene and presents it; true when the kit handed it to the display.
  bool Show(const Scene& s) {
    Draw(s);
    long long before = kit_sdl::probe::FramesPresented();
    EXPECT_EQ(PresentFrame(), 0);
    return kit_sdl::probe::FramesPresented() == before + 1;
  }

  int background = -1, sprite = -1, half = -1;
};

TEST_F(Frames, IdenticalFramesPresentOnceAndStillReadBackTheirPixels) {
  Scene scene;
  EXPECT_TRUE(Show(scene));
  long long rasterised = kit_sdl::probe::TextsRasterised();
  for (int i = 0; i < 3; ++i) {
    Draw(scene);
    Screenshot shot;
    EXPECT_EQ(shot.At(50, 50), kGrey);
    EXPECT_EQ(shot.At(302, 202), (Rgb{255, 0, 0}));
    EXPECT_EQ(shot.At(310, 202), (Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(shot.At(314, 201), Rgb{50, 50, 178}, 2)) << shot.At(314, 201);
    long long before = kit_sdl::probe::FramesPresented();
    PresentFrame();
    EXPECT_EQ(kit_sdl::probe::FramesPresented(), before) << "frame " << i;
  }
  EXPECT_EQ(kit_sdl::probe::TextsRasterised(), rasterised);
  // The window still shows the one frame presented.
  XClient x;
  ASSERT_NE(x.display(), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return x.WindowPixel(x.GameWindow(), 302, 202) == Rgb{255, 0, 0}; }));
  EXPECT_EQ(x.WindowPixel(x.GameWindow(), 50, 50), kGrey);
}

struct Change {
  const char* name;
  std::function<void(Scene&)> apply;
};

void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

class FramesChanged : public Frames, public ::testing::WithParamInterface<Change> {};

TEST_P(FramesChanged, AnyChangeIsDrawnAndPresented) {
  Scene before;
  Show(before);
  ASSERT_FALSE(Show(before));
  Scene after;
  GetParam().apply(after);
  EXPECT_TRUE(Show(after));
  EXPECT_FALSE(Show(after));
  EXPECT_TRUE(Show(before));
}

INSTANTIATE_TEST_SUITE_P(FramesChanged, FramesChanged,
                         ::testing::Values(Change{"SpriteMovedOnePixel", [](Scene& s) { s.spriteX += 1; }},
                                           Change{"CutOfTheSameTexture", [](Scene& s) { s.cut = true; }},
                                           Change{"TransparencyFlag", [](Scene& s) { s.transparent = 0; }},
                                           Change{"Angle", [](Scene& s) { s.angle += 1e-9; }},
                                           Change{"Flip", [](Scene& s) { s.flipX = 1; }},
                                           Change{"Text", [](Scene& s) { s.text = "game [S]tart!"; }},
                                           Change{"TextColour", [](Scene& s) { s.textColour = 0xFFFFFE; }},
                                           Change{"TextMoved", [](Scene& s) { s.textX += 1; }},
                                           Change{"OneDrawMore", [](Scene& s) { s.extraDraw = true; }},
                                           Change{"SameDrawsInAnotherOrder",
                                                  [](Scene& s) { s.backgroundLast = true; }}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Frames, ChangedFrameReadsBackAndShowsItsNewPixels) {
  Scene scene;
  Show(scene);
  scene.spriteX = 500;
  Draw(scene);
  Screenshot shot;
  EXPECT_EQ(shot.At(302, 202), kGrey);
  EXPECT_EQ(shot.At(502, 202), (Rgb{255, 0, 0}));
  PresentFrame();
  XClient x;
  EXPECT_TRUE(PumpUntil([&] { return x.WindowPixel(x.GameWindow(), 502, 202) == Rgb{255, 0, 0}; }));
  EXPECT_EQ(x.WindowPixel(x.GameWindow(), 302, 202), kGrey);
}

// What must draw the unchanged frame again: the window uncovered (a real expose
// from the X server), and the renderer losing its targets or its device.
struct Redraw {
  const char* name;
  void (*ask)(XClient& x);
  Uint32 eventType;  // what SDL reports when it is seen
  Uint8 windowEvent;
};

void PrintTo(const Redraw& r, std::ostream* out) { *out << r.name; }

void Uncover(XClient& x) {
  XClearArea(x.display(), x.GameWindow(), 0, 0, 0, 0, True);
  XSync(x.display(), False);
}
void Push(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

class FramesRedrawn : public Frames, public ::testing::WithParamInterface<Redraw> {};

TEST_P(FramesRedrawn, UnchangedFrameIsPresentedAgainWhenAskedFor) {
  const Redraw& r = GetParam();
  XClient x;
  ASSERT_NE(x.display(), nullptr);
  Scene scene;
  Show(scene);
  ASSERT_FALSE(Show(scene));
  ASSERT_TRUE(PumpUntil([] { return SDL_GetWindowFlags(kit_sdl::probe::Window()) & SDL_WINDOW_SHOWN; }));
  for (int i = 0; i < 10; ++i) PumpMessagesForTest();  // the window's own first events
  Show(scene);
  ASSERT_FALSE(Show(scene));

  static bool seen;
  seen = false;
  static const Redraw* wanted;
  wanted = &r;
  auto watch = [](void*, SDL_Event* e) {
    if (e->type == wanted->eventType &&
        (e->type != SDL_WINDOWEVENT || e->window.event == wanted->windowEvent))
      seen = true;
    return 0;
  };
  SDL_AddEventWatch(watch, nullptr);
  r.ask(x);
  bool arrived = PumpUntil([] { return seen; });
  SDL_DelEventWatch(watch, nullptr);
  ASSERT_TRUE(arrived);

  Draw(scene);
  Screenshot shot;
  EXPECT_EQ(shot.At(302, 202), (Rgb{255, 0, 0}));
  long long before = kit_sdl::probe::FramesPresented();
  PresentFrame();
  EXPECT_EQ(kit_sdl::probe::FramesPresented(), before + 1);
  EXPECT_FALSE(Show(scene));  // asked once, redrawn once
  EXPECT_TRUE(PumpUntil([&] { return x.WindowPixel(x.GameWindow(), 302, 202) == Rgb{255, 0, 0}; }));
}

INSTANTIATE_TEST_SUITE_P(
    FramesRedrawn, FramesRedrawn,
    ::testing::Values(Redraw{"WindowExposed", Uncover, SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED},
                      Redraw{"RenderTargetsReset", [](XClient&) { Push(SDL_RENDER_TARGETS_RESET); },
                             SDL_RENDER_TARGETS_RESET, 0},
                      Redraw{"RenderDeviceReset", [](XClient&) { Push(SDL_RENDER_DEVICE_RESET); },
                             SDL_RENDER_DEVICE_RESET, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// While the window is in the background no frame runs; uncovered then, the kit
// paints the frame on the screen again by itself. The X server's own pixels are
// dirtied first, as a window over it leaves them, and the expose is a real one.
struct Repaint {
  const char* name;
  bool withoutClear;  // the last frame drawn over the one before: no list tells it
};

void PrintTo(const Repaint& r, std::ostream* out) { *out << r.name; }

class FramesRepainted : public Frames, public ::testing::WithParamInterface<Repaint> {};

TEST_P(FramesRepainted, UncoveredWindowShowsTheFrameAgainWhileItWaits) {
  const bool withoutClear = GetParam().withoutClear;
  if (withoutClear && kit_sdl::probe::RendererName() != "software")
    GTEST_SKIP() << "an accelerated back buffer is undefined after a present: a frame drawn without a clear "
                    "has no known picture";
  XClient x;
  ASSERT_TRUE(x.FocusGameWindow());
  Show(Scene{});
  if (withoutClear) {
    DrawImageAt(10, 10, sprite, 1);
    PresentFrame();
  }
  const Window window = x.GameWindow();
  ASSERT_TRUE(PumpUntil([&] { return x.WindowPixel(window, 302, 202) == Rgb{255, 0, 0}; }));
  const long long presentsBefore = kit_sdl::probe::FramesPresented();

  XSetInputFocus(x.display(), None, RevertToNone, CurrentTime);
  XSync(x.display(), False);
  std::atomic<bool> done{false};
  bool dirtied = false, repainted = false;
  std::thread other([&] {
    XClient y;
    // Once SDL has taken the focus's loss, the pump is in its wait.
    for (int i = 0; i < 400 && SDL_GetKeyboardFocus() != nullptr; ++i) SDL_Delay(5);
    SDL_Delay(50);
    GC gc = XCreateGC(y.display(), window, 0, nullptr);
    XSetForeground(y.display(), gc, 0x0000FF);
    XFillRectangle(y.display(), window, gc, 0, 0, 800, 500);
    XFreeGC(y.display(), gc);
    XSync(y.display(), False);
    dirtied = y.WindowPixel(window, 50, 50) == Rgb{0, 0, 255};
    XClearArea(y.display(), window, 0, 0, 0, 0, True);
    XSync(y.display(), False);
    for (int i = 0; i < 100 && !repainted; ++i) {
      SDL_Delay(10);
      repainted = y.WindowPixel(window, 302, 202) == Rgb{255, 0, 0} &&
                  y.WindowPixel(window, 50, 50) == kGrey &&
                  (!withoutClear || y.WindowPixel(window, 12, 12) == Rgb{255, 0, 0});
    }
    SDL_Delay(200);  // time for a repaint that wakes the wait again to show itself
    done = true;
    XSetInputFocus(y.display(), window, RevertToPointerRoot, CurrentTime);
    XSync(y.display(), False);
  });
  bool returnedEarly = false;
  while (!done) {
    PumpMessages();
    if (!done && SDL_GetKeyboardFocus() != kit_sdl::probe::Window()) returnedEarly = true;
    SDL_Delay(2);
  }
  other.join();
  EXPECT_TRUE(dirtied) << "the X server's pixels were not dirtied; the test shows nothing";
  EXPECT_TRUE(repainted) << "the uncovered window does not show its frame";
  EXPECT_FALSE(returnedEarly) << "PumpMessages returned while the window was in the background";
  EXPECT_EQ(kit_sdl::probe::FramesPresented(), presentsBefore + 1) << "one expose, one repaint";
}

INSTANTIATE_TEST_SUITE_P(FramesRepainted, FramesRepainted,
                         ::testing::Values(Repaint{"FrameFromItsList", false},
                                           Repaint{"FrameDrawnWithoutAClear", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Frames, FrameWithoutAClearIsAlwaysPresented) {
  Scene scene;
  Show(scene);
  for (int i = 0; i < 2; ++i) {
    DrawImageAt(10, 10, sprite, 1);
    long long before = kit_sdl::probe::FramesPresented();
    PresentFrame();
    EXPECT_EQ(kit_sdl::probe::FramesPresented(), before + 1);
  }
  // And the frame after it, though the same as the one before, is drawn anew.
  EXPECT_TRUE(Show(scene));
}

TEST_F(Frames, FrameOfManyDrawsIsDrawnWholeAndPresented) {
  auto many = [&] {
    ClearDrawTarget();
    DrawImageAt(0, 0, background, 1);
    for (int i = 0; i < 2000; ++i) DrawImageAt(i % 780, (i / 780) * 20, sprite, 1);
    DrawStringDefault(100, 400, "last", 0xFFFFFF, 0);
  };
  for (int round = 0; round < 2; ++round) {
    many();
    Screenshot shot;
    EXPECT_EQ(shot.At(2, 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(shot.At((1999 % 780) + 2, 42), (Rgb{255, 0, 0}));
    EXPECT_EQ(shot.At(400, 300), kGrey);
    long long before = kit_sdl::probe::FramesPresented();
    PresentFrame();
    EXPECT_EQ(kit_sdl::probe::FramesPresented(), before + 1) << "round " << round;
  }
}

TEST_F(Frames, NothingDrawnSinceTheStartShowsBlack) {
  Screenshot shot;
  EXPECT_EQ(shot.At(0, 0), kBlack);
  EXPECT_EQ(shot.At(799, 499), kBlack);
  long long before = kit_sdl::probe::FramesPresented();
  PresentFrame();
  EXPECT_EQ(kit_sdl::probe::FramesPresented(), before + 1);
}

class FramesEveryOne : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    setenv("KANATOBI_SKIP_UNCHANGED", "0", 1);
  }
  void TearDown() override {
    unsetenv("KANATOBI_SKIP_UNCHANGED");
    KitTest::TearDown();
  }
};

TEST_F(FramesEveryOne, SkippingTurnedOffPresentsEveryFrame) {
  SetCharEncoding(65001);
  ASSERT_EQ(StartKit(), 0);
  WritePng("grey.png", 20, 20, Grey);
  int grey = LoadImageFile("grey.png", 0);
  for (int i = 0; i < 3; ++i) {
    ClearDrawTarget();
    DrawImageAt(0, 0, grey, 1);
    long long before = kit_sdl::probe::FramesPresented();
    PresentFrame();
    EXPECT_EQ(kit_sdl::probe::FramesPresented(), before + 1);
  }
}

}  // namespace
}  // namespace kit_test
