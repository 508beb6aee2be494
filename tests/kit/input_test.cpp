// Keys and window events from a real X server: XTest presses seen by IsKeyDown,
// the close button, and standing still while the window is in the background.
#include <SDL.h>

#include <atomic>
#include <thread>

#include "kit/kit.h"
#include "kit/sdl/probe.h"
#include "kit_fixture.h"
// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace kit_test {
namespace {

struct KeyCase {
  const char* name;
  unsigned long keysym;
  int scanCode;
};

void PrintTo(const KeyCase& k, std::ostream* out) { *out << k.name; }

class InputKeys : public StartedKit, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputKeys, PressAndReleaseAreSeenAtTheNextPump) {
  const KeyCase& k = GetParam();
  XClient x;
  ASSERT_TRUE(x.FocusGameWindow());
  ASSERT_EQ(IsKeyDown(k.scanCode), 0);
  x.Key(k.keysym, true);
  EXPECT_EQ(IsKeyDown(k.scanCode), 0) << "seen before any PumpMessages";
  EXPECT_TRUE(PumpUntil([&] { return IsKeyDown(k.scanCode) != 0; }));
  x.Key(k.keysym, false);
  EXPECT_TRUE(PumpUntil([&] { return IsKeyDown(k.scanCode) == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    InputKeys, InputKeys,
    ::testing::Values(KeyCase{"Esc", XK_Escape, 1}, KeyCase{"Backspace", XK_BackSpace, 14},
                      KeyCase{"Enter", XK_Return, 28}, KeyCase{"F1", XK_F1, 59}, KeyCase{"F2", XK_F2, 60},
                      KeyCase{"A", XK_a, 30}, KeyCase{"B", XK_b, 48}, KeyCase{"E", XK_e, 18}, KeyCase{"H", XK_h, 35},
                      KeyCase{"L", XK_l, 38}, KeyCase{"N", XK_n, 49}, KeyCase{"Q", XK_q, 16}, KeyCase{"R", XK_r, 19},
                      KeyCase{"S", XK_s, 31}, KeyCase{"Z", XK_z, 44}, KeyCase{"Digit1", XK_1, 2},
                      KeyCase{"Space", XK_space, 57}, KeyCase{"LeftShift", XK_Shift_L, 42},
                      KeyCase{"Left", XK_Left, 203}),
    [](const auto& p) { return std::string(p.param.name); });

class Input : public StartedKit {};

TEST_F(Input, LetterTableMatchesTheGameKeys) {
  // A to Z as the game numbers them.
  const int codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  XClient x;
  ASSERT_TRUE(x.FocusGameWindow());
  for (int i = 0; i < 26; ++i) {
    x.Key(XK_a + static_cast<unsigned long>(i), true);
    EXPECT_TRUE(PumpUntil([&] { return IsKeyDown(codes[i]) != 0; })) << static_cast<char>('A' + i);
    x.Key(XK_a + static_cast<unsigned long>(i), false);
    EXPECT_TRUE(PumpUntil([&] { return IsKeyDown(codes[i]) == 0; })) << static_cast<char>('A' + i);
  }
}

TEST_F(Input, UnknownCodesAreNeverDown) {
  XClient x;
  ASSERT_TRUE(x.FocusGameWindow());
  x.Key(XK_a, true);
  ASSERT_TRUE(PumpUntil([] { return IsKeyDown(30) != 0; }));
  for (int code : {0, -1, 0x54, 0x80, 255, 256, 100000}) EXPECT_EQ(IsKeyDown(code), 0) << code;
  x.Key(XK_a, false);
}

TEST_F(Input, WindowThatNeverHadFocusDoesNotWait) {
  // No window manager gives it focus; the pump must still return every time.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(Input, ClosedWindowEndsThePump) {
  XClient x;
  Window window = x.GameWindow();
  ASSERT_NE(window, 0u);
  // What a window manager sends when the close button is clicked.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(x.display(), "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display(), "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  EXPECT_EQ(PumpMessages(), 0);
  XSendEvent(x.display(), window, False, NoEventMask, &close);
  XSync(x.display(), False);
  EXPECT_TRUE(PumpUntil([] { return PumpMessages() == -1; }));
  EXPECT_EQ(PumpMessages(), -1);  // and it stays closed
}

TEST_F(Input, LostFocusWaitsUntilTheWindowIsActiveAgain) {
  XClient x;
  ASSERT_TRUE(x.FocusGameWindow());
  XSetInputFocus(x.display(), PointerRoot, RevertToPointerRoot, CurrentTime);
  XSetInputFocus(x.display(), None, RevertToNone, CurrentTime);
  XSync(x.display(), False);
  std::atomic<bool> refocused{false};
  std::thread other([&] {
    XClient y;
    SDL_Delay(300);
    refocused = true;
    XSetInputFocus(y.display(), x.GameWindow(), RevertToPointerRoot, CurrentTime);
    XSync(y.display(), False);
  });
  // The pump that sees the focus go must stand still until it comes back.
  bool returnedEarly = false;
  for (int i = 0; i < 50 && !refocused; ++i) {
    PumpMessages();
    if (!refocused && SDL_GetKeyboardFocus() != kit_sdl::probe::Window()) returnedEarly = true;
    SDL_Delay(2);
  }
  other.join();
  EXPECT_FALSE(returnedEarly) << "PumpMessages returned while the window was in the background";
  EXPECT_EQ(SDL_GetKeyboardFocus(), kit_sdl::probe::Window());
}

}  // namespace
}  // namespace kit_test
