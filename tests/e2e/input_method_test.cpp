// A Japanese desktop's usual state, IBus with Anthy in hiragana mode: a program
// that leaves SDL's text input on gets no letter key at all, only the kana that
// Anthy composes from them. The game must still get every key.
#include "input_method.h"

#include <string>

#include "e2e_fixture.h"

namespace e2e {
namespace {

// What Anthy in hiragana mode composes from k i t t e, and from k a.
const std::string kKitte = "\xe3\x81\x8d\xe3\x81\xa3\xe3\x81\xa6";  // きって
const std::string kKa = "\xe3\x81\x8b";                             // か

// The word of the race below: every right answer brings it back.
const std::string kWords = "abc,\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\n";

class IbusAnthy : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    if (HasFatalFailure()) return;
    // A desktop without its input method is not the one this test is about: fail, never skip.
    ASSERT_EQ(ime.Start(Ms(20000)), "") << "IBus with Anthy did not come up";
  }

  // The entry (y = 150) shows the answer's letters (y = 80): the same white
  // pixels 70 lower, and no others in the entry's box.
  static bool EntryIsTheAnswer(const Picture& shot) {
    constexpr int kBelow = text::kEntry.y - text::kAnswer.y;
    const Rect& answer = text::kAnswer;
    int white = 0;
    for (int y = answer.y; y < answer.y + answer.h; ++y)
      for (int x0 = answer.x; x0 < answer.x + answer.w; ++x0) {
        const int here = WhitePixels(shot, {x0, y, 1, 1});
        if (here != WhitePixels(shot, {x0, y + kBelow, 1, 1})) return false;
        white += here;
      }
    return white > 50 && WhitePixels(shot, text::kEntry) == white;
  }

  // Types the answer, sees it as the entry, and sees Enter judge it right: the
  // runner moves 2 pixels a letter to the left, to `x0`.
  void AnswerRight(XWindow window, int x0) {
    x.Type("abc");
    const auto typed = x.WaitForShot(window, EntryIsTheAnswer, Ms(5000));
    if (!typed) {
      const Picture shot = x.Shot(window);
      Keep(shot, "no_entry");
      FAIL() << "the three letters typed do not show as the entry: " << WhitePixels(shot, text::kEntry)
             << " white pixels there, " << WhitePixels(shot, text::kAnswer) << " in the answer";
    }
    x.Press({key::kReturn});
    ASSERT_TRUE(x.WaitForShot(
        window, [&](const Picture& p) { return RunnerAt(p, x0, 196) && WhitePixels(p, text::kEntry) == 0; },
        Ms(5000)))
        << "the right answer was not judged right: the runner is not at x = " << x0;
  }

  InputMethod ime;
};

TEST_F(IbusAnthy, InHiraganaModeEveryKeyReachesTheGame) {
  // First the input method as any other program meets it: in a window with text
  // input on, Anthy takes every letter into its composition and SDL sees no key.
  TextInputWindow other("kana");
  ASSERT_TRUE(other.ok());
  const XWindow otherWindow = x.WaitForWindow("kana", Ms(5000));
  ASSERT_NE(otherWindow, 0u);
  ASSERT_TRUE(x.Focus(otherWindow));
  x.Type("kitte");
  const TextInputWindow::Seen kana = other.Take(kKitte, Ms(5000));
  ASSERT_EQ(kana.editing, kKitte) << "Anthy is not composing hiragana";
  ASSERT_EQ(kana.letters, "") << "letters reached SDL past the input method";

  game.Write("words.txt", kWords);
  const XWindow window = StartToTitle({{"SDL_IM_MODULE", "ibus"}, {"XMODIFIERS", "@im=ibus"}});
  ASSERT_NE(window, 0u);
  x.Press({key::Letter('s')});
  const auto play = x.WaitForShot(
      window, [&](const Picture& p) { return PlayShows(p) && RunnerAt(p, 720, 196); }, Ms(5000));
  if (!play) Keep(x.Shot(window), "no_play");
  ASSERT_TRUE(play) << "S did not start a race";
  ASSERT_NO_FATAL_FAILURE(AnswerRight(window, 714));

  // Over to the other program, where Anthy goes on composing, and back: SDL
  // gives its input contexts the focus again, and the game must still get every key.
  ASSERT_TRUE(x.Focus(otherWindow));
  // Anthy drops the composition that the window had when it lost the focus.
  EXPECT_EQ(other.Take("", Ms(5000)).editing, "");
  x.Type("ka");
  const TextInputWindow::Seen more = other.Take(kKa, Ms(5000));
  EXPECT_EQ(more.editing, kKa) << "Anthy did not compose in the other window; committed: " << more.text;
  EXPECT_EQ(more.letters, "");
  ASSERT_TRUE(x.Focus(window));
  ASSERT_NO_FATAL_FAILURE(AnswerRight(window, 708));

  x.Press({key::kEscape});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitNormal);
  EXPECT_EQ(game.Stderr(), "");
}

}  // namespace
}  // namespace e2e
