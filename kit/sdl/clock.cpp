// The millisecond clock and Sleep. Readings are 31 bits wide and restart at 0
// after 2^31 - 1, as the game expects of the platform's clock.
//
// KANATOBI_CLOCK_START_MS=n in the environment makes the first reading n instead
// of 0 (read once, at the first reading), so a test can start the clock a moment
// before the restart: KANATOBI_CLOCK_START_MS=2147480000 restarts it after 3.6 s.
#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "kit/kit.h"
#include "kit/win.h"

namespace {

constexpr long long kClockMask = 0x7FFFFFFF;

struct Origin {
  std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
  long long startMs = 0;
  Origin() {
    if (const char* start = std::getenv("KANATOBI_CLOCK_START_MS")) startMs = std::strtoll(start, nullptr, 10);
  }
};

const Origin& ClockOrigin() {
  static const Origin origin;
  return origin;
}

// Taken when the program starts, so the clock counts from process start.
[[maybe_unused]] const Origin& originAtStart = ClockOrigin();

}  // namespace

int GetMilliseconds(int) {
  const Origin& origin = ClockOrigin();
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin.at);
  return static_cast<int>((origin.startMs + elapsed.count()) & kClockMask);
}

void Sleep(DWORD milliseconds) { SDL_Delay(milliseconds); }
