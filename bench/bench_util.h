// Small helpers the benchmarks share: CPU clocks, medians, and the frame loop that
// times a screen in runs of frames.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
inline double ThreadCpu() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
inline double Wall() { return Seconds(CLOCK_MONOTONIC); }

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs `frame` for `warmup` frames, then `runs` runs of `frames` frames, and
// prints the main thread's CPU microseconds a frame of each run on one line:
// "frame_us <run1> <run2> ...", which the report reads.
inline void TimeFrames(const std::function<void()>& frame, int warmup, int runs, int frames) {
  for (int i = 0; i < warmup; ++i) frame();
  std::printf("frame_us");
  for (int r = 0; r < runs; ++r) {
    const double start = ThreadCpu();
    for (int i = 0; i < frames; ++i) frame();
    std::printf(" %.2f", (ThreadCpu() - start) / frames * 1e6);
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace bench
