// All game time goes through here: the kit's clock is 31 bits wide and restarts
// at 0 after about 24.86 days, so time spans are taken on that circle.
#pragma once

// Milliseconds from `then` to `now`, two readings of the kit's clock. Across the
// restart the span stays small and positive, so no timed rule stops for good and
// no frame sleeps longer than it should.
inline int ElapsedMs(int now, int then) {
  return static_cast<int>((static_cast<unsigned>(now) - static_cast<unsigned>(then)) & 0x7FFFFFFFu);
}
