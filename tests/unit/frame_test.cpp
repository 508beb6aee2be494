// The main routine: set-up in order, the three ways out, the frame loop and its pacing.
#include <stdexcept>

#include "game/game_frame.h"
#include "game_fixture.h"

namespace {

// A frame whose operations only count and throw what a test tells them to.
class ProbeFrame : public CGameFrame {
 public:
  // Counts the call, then throws through loadThrows when a test has set it.
  void LoadResources() override {
    ++loads;
    if (loadThrows) loadThrows();
  }
  void SaveData() override {
    ++saves;
    if (saveThrows) saveThrows();
  }
  void Initialize() override { ++initializes; }
  void ResetRace() override {}
  // Each screen update only records which state ran, then calls onScreen so a test can change the
  // state or the clock in the middle of a frame.
  void UpdateTitle() override { Screen(StateTitle); }
  void UpdatePlay() override { Screen(StatePlay); }
  void UpdateGoal() override { Screen(StateGoal); }
  void UpdateFall() override { Screen(StateFall); }
  void UpdateOption() override { Screen(StateOption); }

  // Left empty, these are skipped by the checks above; tests set them to throw an int or another
  // exception.
  std::function<void()> loadThrows, saveThrows;
  std::function<void()> onScreen;
  std::vector<int> screens;
  int loads = 0, saves = 0, initializes = 0;

 private:
  void Screen(int which) {
    screens.push_back(which);
    if (onScreen) onScreen();
  }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetProcessState(); }
  // Counts the exact matches of one call string in the fake call log.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : fake::Calls()) n += c == call;
    return n;
  }
  ProbeFrame frame;
};

TEST_F(FrameTest, SetsUpTheKitInOrderThenRunsTheLoopAndEnds) {
  // One scripted pump with no input, so the loop runs one frame before the next pump ends it.
  fake::Script({{}});
  frame.Run();
  // Window settings come before StartKit; cursor, random seed, draw target and font settings
  // follow it; then one frame of pump, clear and present, and a last pump before EndKit.
  const std::vector<std::string> expected = {
      "SetWindowTitle(\x83\x4a\x83\x69\x83\x67\x83\x72\x83\x51\x81\x5b\x83\x80)",
      "SetWindowIconResource(101)",
      "SetScreenMode(800,500,32,60)",
      "ChangeWindowMode(1)",
      "SetCharEncoding(65001)",
      "StartKit()",
      "SetCursorShown(0)",
      "MoveCursorTo(0,0)",
      "SeedKitRandom(10)",
      "SetDrawTarget(-2)",
      "SetDefaultFontFace(MS UI Gothic,-1)",
      "SetDefaultFontSize(32)",
      "SetDefaultFontThickness(2)",
      "SetDefaultFontType(3)",
      "PumpMessages()",
      "ClearDrawTarget()",
      "PresentFrame()",
      "PumpMessages()",
      "EndKit()",
  };
  EXPECT_EQ(fake::Calls(), expected);
  EXPECT_EQ(frame.loads, 1);
  EXPECT_EQ(frame.initializes, 1);
  EXPECT_EQ(frame.saves, 1);
  EXPECT_EQ(frame.screens, std::vector<int>{StateTitle});
  EXPECT_EQ(frame.ExitStatus(), kExitNormal);
}

TEST_F(FrameTest, AFailedStartEndsAtOnceWithoutABoxOrTheKitsEnd) {
  // StartKit returning -1 stops Run at once: no load, no save, no box, no EndKit, and the exit is
  // kExitNoWindow.
  fake::SetStartResult(-1);
  frame.Run();
  EXPECT_EQ(fake::Calls().back(), "StartKit()");
  EXPECT_EQ(frame.loads, 0);
  EXPECT_EQ(frame.saves, 0);
  EXPECT_TRUE(fake::Boxes().empty());
  EXPECT_FALSE(fake::Ended());
  EXPECT_EQ(frame.ExitStatus(), kExitNoWindow);
}

struct LoadOutcome {
  int thrown;
  bool box;
};

class LoadGuard : public FrameTest, public ::testing::WithParamInterface<LoadOutcome> {};

TEST_P(LoadGuard, AnIntegerFromTheLoadEndsTheRunBeforeAnyFrame) {
  const int thrown = GetParam().thrown;
  // Makes LoadResources throw the row's int.
  frame.loadThrows = [thrown] { throw thrown; };
  fake::Script({{}, {}});
  frame.Run();
  // Only the negative codes in the rows show the "LOAD FILE ERROR" box; 0 and 7 end the same way
  // without it.
  if (GetParam().box) {
    ASSERT_EQ(fake::Boxes().size(), 1u);
    EXPECT_EQ(fake::Boxes()[0].text, "LOAD FILE ERROR");
    EXPECT_EQ(fake::Boxes()[0].caption, "MESSAGE");
    EXPECT_EQ(fake::Boxes()[0].type, MB_OK);
  } else {
    EXPECT_TRUE(fake::Boxes().empty());
  }
  // A failed load skips every frame, Initialize, SaveData and EndKit.
  EXPECT_EQ(fake::Frames(), 0);
  EXPECT_EQ(frame.initializes, 0);
  EXPECT_EQ(frame.saves, 0);
  EXPECT_FALSE(fake::Ended());
  EXPECT_EQ(frame.ExitStatus(), kExitLoadFailed) << "whether or not a box was shown";
}

INSTANTIATE_TEST_SUITE_P(Codes, LoadGuard,
                         ::testing::Values(LoadOutcome{-1, true}, LoadOutcome{-3, true},
                                           LoadOutcome{-14, true}, LoadOutcome{0, false},
                                           LoadOutcome{7, false}));

// Only thrown ints are caught; a std::runtime_error leaves Run.
TEST_F(FrameTest, OtherExceptionsPassThroughTheGuards) {
  frame.loadThrows = [] { throw std::runtime_error("out of memory"); };
  EXPECT_THROW(frame.Run(), std::runtime_error);
}

TEST_F(FrameTest, ASaveFailureOfMinusOneShowsItsBoxAndTheKitStillEnds) {
  struct Row {
    int thrown;
    std::size_t boxes;
  } rows[] = {{-1, 1}, {-3, 0}, {2, 0}};
  for (const auto& row : rows) {
    // Each row gets fresh fake state and a fresh frame so calls, boxes and counts from the
    // previous row do not carry over.
    test::ResetProcessState();
    ProbeFrame probe;
    probe.saveThrows = [t = row.thrown] { throw t; };
    fake::Script({{}});
    probe.Run();
    ASSERT_EQ(fake::Boxes().size(), row.boxes) << row.thrown;
    if (row.boxes) {
      EXPECT_EQ(fake::Boxes()[0].text, "SAVE FILE ERROR");
      EXPECT_EQ(fake::Boxes()[0].caption, "MESSAGE");
    }
    EXPECT_TRUE(fake::Ended()) << row.thrown;
    EXPECT_EQ(probe.ExitStatus(), kExitNormal) << "the save is no part of the exit status";
  }
}

TEST_F(FrameTest, EscEndsTheLoopBeforeTheFrameIsDrawn) {
  // Esc in the second pump's input ends the loop there, so only the first frame is drawn, yet
  // SaveData still runs.
  fake::Script({{}, {{kKeyEsc}}, {}});
  frame.Run();
  EXPECT_EQ(fake::Frames(), 1);
  EXPECT_EQ(frame.saves, 1);
  EXPECT_TRUE(fake::Ended());
  EXPECT_EQ(frame.ExitStatus(), kExitNormal);
}

TEST_F(FrameTest, AClosedWindowEndsTheLoopAtTheNextPump) {
  // The third pump reports the window closed, so only two frames are drawn.
  fake::Script({{}, {}, {{}, 0, true}, {}});
  frame.Run();
  EXPECT_EQ(fake::Frames(), 2);
  EXPECT_TRUE(fake::Ended());
}

TEST_F(FrameTest, AWindowClosedDuringAFrameLetsThatFrameFinish) {
  fake::Script({{}, {}});
  // Closing the window inside the screen update still lets that frame present and sleep; the loop
  // ends at the next pump.
  frame.onScreen = [] { fake::CloseWindow(); };
  frame.Run();
  EXPECT_EQ(fake::Frames(), 1);
  EXPECT_EQ(Count("PresentFrame()"), 1);
  EXPECT_EQ(fake::Sleeps().size(), 1u);
  EXPECT_EQ(frame.saves, 1);
}

TEST_F(FrameTest, EachStateRunsItsOwnScreenAndAnUnknownOneShowsBlackFrames) {
  const int states[] = {StatePlay, StateGoal, StateFall, StateOption, 9};
  int next = 0;
  frame.onScreen = [&] {
    if (next < 5) frame.state = states[next++];
  };
  // Pumps are counted from 0: pumps 0 to 4 run the five named screens while onScreen moves the
  // state on to 9, pumps 5 and 6 give black frames, pump 7 brings the title back and pump 8 ends
  // the loop, eight frames in all.
  fake::OnPump([&](int pump) {
    if (pump == 7) frame.state = StateTitle;  // after two black frames
    if (pump == 8) fake::CloseWindow();
  });
  frame.Run();
  EXPECT_EQ(frame.screens,
            (std::vector<int>{StateTitle, StatePlay, StateGoal, StateFall, StateOption, StateTitle}));
  // Every frame clears, presents and sleeps, even the two with no screen to run.
  EXPECT_EQ(Count("ClearDrawTarget()"), 8);
  EXPECT_EQ(Count("PresentFrame()"), 8);
  EXPECT_EQ(fake::Sleeps().size(), 8u);
}

// One timing case for a single frame: the expected sleep is 16 minus the elapsed time when that is
// positive, and none otherwise.
struct Pace {
  long long lastEnd;  // lastFrameEnd when the frame ends
  long long now;      // the clock when the frame ends
  std::vector<int> sleeps;
};

class Pacing : public FrameTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(Pacing, SleepsWhatIsLeftOfSixteenMillisecondsAndNeverMore) {
  // lastFrameEnd is the loop's global record of when the last frame ended; after this frame it
  // must hold the current reading.
  lastFrameEnd = static_cast<int>(GetParam().lastEnd);
  fake::SetNow(GetParam().now);
  fake::Script({{}});
  frame.Run();
  EXPECT_EQ(fake::Sleeps(), GetParam().sleeps);
  EXPECT_EQ(lastFrameEnd, test::Reading());
}

constexpr long long kWrap = 0x80000000LL;

// 1000 to 1010 leaves 16 - 10 = 6; across the restart, kWrap - 4 to kWrap + 3 is 7 ms, leaving 9;
// a reading behind the last one, or an elapsed time of 16 or more, gives no sleep.
INSTANTIATE_TEST_SUITE_P(
    Readings, Pacing,
    ::testing::Values(Pace{1000, 1010, {6}}, Pace{1000, 1016, {}}, Pace{1000, 1030, {}},
                      Pace{1000, 1000, {16}}, Pace{0, 0, {16}},  // the first frame of a fresh process
                      Pace{0, 5, {11}},                          //
                      Pace{0, 16, {}},                           //
                      Pace{kWrap - 4, kWrap + 3, {9}},           // the clock restarted in between
                      Pace{kWrap - 1, kWrap + 40, {}},           //
                      Pace{0, kWrap - 1, {}},                    // a clock that started near its end
                      Pace{kWrap - 10, kWrap - 12, {}}));        // a reading behind the last one

TEST_F(FrameTest, AFrameThatRanLongIsNotMadeUp) {
  fake::SetNow(1000);
  lastFrameEnd = 1000;
  // Each of the three frames takes 40 ms, past the 16 ms budget, so none of them sleeps.
  frame.onScreen = [] { fake::Advance(40); };
  fake::Script({{}, {}, {}});
  frame.Run();
  EXPECT_TRUE(fake::Sleeps().empty());
}

TEST_F(FrameTest, ASteadyLoopSleepsOnceAFrameAndMeasuresFromItsOwnEnd) {
  fake::SetNow(500);
  lastFrameEnd = 500;
  // Each frame takes 3 ms and sleeps 13, and since the sleep moves the fake clock, each frame is
  // measured from the previous one's end: five frames end at 500 + 5 * 16 = 580.
  frame.onScreen = [] { fake::Advance(3); };
  fake::Script(std::vector<fake::Frame>(5));
  frame.Run();
  EXPECT_EQ(fake::Sleeps(), (std::vector<int>{13, 13, 13, 13, 13}));
  EXPECT_EQ(fake::Now(), 500 + 5 * 16);
}

}  // namespace
