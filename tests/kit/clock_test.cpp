// The millisecond clock: 31 bits wide, and its origin movable for tests of the restart.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/kit.h"
#include "kit/win.h"

namespace {

TEST(Clock, ReadsNonNegativeAndMovesWithSleep) {
  int before = GetMilliseconds();
  Sleep(30);
  int after = GetMilliseconds();
  EXPECT_GE(before, 0);
  EXPECT_GE(after - before, 30);
}

// Runs with KANATOBI_CLOCK_START_MS=2147483000: the clock starts 647 ms before 2^31.
TEST(ClockRestart, RestartsAtZeroAfterThirtyOneBits) {
  const char* start = std::getenv("KANATOBI_CLOCK_START_MS");
  ASSERT_NE(start, nullptr);
  int first = GetMilliseconds();
  EXPECT_GE(first, 2147483000);
  int last = first;
  bool restarted = false;
  for (int i = 0; i < 300 && !restarted; ++i) {
    Sleep(10);
    int now = GetMilliseconds();
    ASSERT_GE(now, 0);
    restarted = now < last;
    if (restarted) {
      EXPECT_LT(now, 1000);
    }
    last = now;
  }
  EXPECT_TRUE(restarted) << "last reading " << last;
}

}  // namespace
