// The ways out of the game: Esc on any screen, the window's close button, and a
// start without a display; each with its exit status.
#include "e2e_fixture.h"

namespace e2e {
namespace {

struct Screen {
  const char* name;
  std::vector<unsigned long> keys;  // from the title to that screen
};

class EscapeFrom : public E2eTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(EscapeFrom, EndsTheProgramAndTheKit) {
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  for (unsigned long k : GetParam().keys) x.Press({k});
  x.Press({key::kEscape});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitNormal) << "Esc did not end the program";
  // The kit's end ran: its log says so last.
  const std::string log = game.Log();
  EXPECT_NE(log.rfind("kit end"), std::string::npos) << log;
  EXPECT_EQ(game.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, EscapeFrom,
                         ::testing::Values(Screen{"Title", {}}, Screen{"Options", {key::Letter('l')}},
                                           Screen{"Play", {key::Letter('s'), key::Letter('a')}}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

using Window = E2eTest;

TEST_F(Window, ClosingItEndsTheProgramAndTheKit) {
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  x.Press({key::Letter('s')});
  x.Close(window);
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitNormal) << "WM_DELETE_WINDOW did not end the program";
  const std::string log = game.Log();
  EXPECT_NE(log.rfind("kit end"), std::string::npos) << log;
}

struct NoDisplay {
  const char* name;
  const char* display;
  const char* said;  // all the program writes to its error stream
};

class StartWithout : public E2eTest, public ::testing::WithParamInterface<NoDisplay> {};

// Started from a terminal where no display answers, the game says why and ends.
TEST_P(StartWithout, ADisplayTheProgramSaysWhyInOneLineAndFails) {
  game.Start({{"DISPLAY", GetParam().display}, {"LSAN_OPTIONS", LeakOptions(true)}});
  EXPECT_EQ(game.WaitForExit(Ms(10000)), kExitNoWindow);
  EXPECT_EQ(game.Stderr(), GetParam().said);
  EXPECT_NE(game.Log().find("no window: no display"), std::string::npos) << game.Log();
}

INSTANTIATE_TEST_SUITE_P(
    Start, StartWithout,
    ::testing::Values(NoDisplay{"NotSet", "", "kanatobi: cannot open the window: no display (DISPLAY is not set)\n"},
                      NoDisplay{"GoneAway", ":64999",
                                "kanatobi: cannot open the window: no display (DISPLAY=:64999 does not answer)\n"}),
    [](const ::testing::TestParamInfo<NoDisplay>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace e2e
