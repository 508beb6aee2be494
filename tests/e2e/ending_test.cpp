// The ways out of the game: Esc on any screen, and the window's close button.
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
  EXPECT_EQ(game.WaitForExit(Ms(5000)), 0) << "Esc did not end the program";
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
  EXPECT_EQ(game.WaitForExit(Ms(5000)), 0) << "WM_DELETE_WINDOW did not end the program";
  const std::string log = game.Log();
  EXPECT_NE(log.rfind("kit end"), std::string::npos) << log;
}

}  // namespace
}  // namespace e2e
