// Reading "words.txt" of the working directory with the game's WordList, timed and
// weighed.
//
//   word_list_bench time RUNS   wall-clock ns a line of each of RUNS fresh loads
//   word_list_bench memory      resident memory before one load, and its peak after
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_util.h"
#include "game/word_list.h"

namespace {

// A line of /proc/self/status, in kB.
long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "time";
  if (mode == "memory") {
    const long before = StatusKb("VmRSS");
    WordList list;
    if (list.Load() != 0) return 1;
    std::printf("entries %zu rss_before_kb %ld hwm_kb %ld\n", list.size(), before, StatusKb("VmHWM"));
    return 0;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  std::printf("ns_per_line");
  for (int r = 0; r < runs; ++r) {
    WordList list;
    const double start = bench::Wall();
    if (list.Load() != 0) return 1;
    const double took = bench::Wall() - start;
    std::printf(" %.2f", took / static_cast<double>(list.size() ? list.size() : 1) * 1e9);
  }
  std::printf("\n");
  return 0;
}
