// Runs every benchmark side by side, the game against its limit, and prints the
// figures: medians over repeated runs and their ratios. Figures only, no verdict
// on the build: a missed goal is for a person to look into.
//
// Run under an X server (tests/with_xvfb); `make bench` does. The environment may
// shorten it: KANATOBI_BENCH_ROUNDS (default 5), KANATOBI_BENCH_IDLE_SECONDS (20).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_util.h"

// Declared here so Spawn can copy the parent's whole environment into each child before adding its
// own variables.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// An unset or empty variable gives the fallback; any other value goes through atoi, so text that
// does not start with digits counts as 0.
int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Read once, before main runs, and shared by every section of the report.
const int kRounds = EnvInt("KANATOBI_BENCH_ROUNDS", 5);

// A file that cannot be opened reads as an empty string; StartUpMs relies on that to tell a run
// that never presented a frame.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Env = std::map<std::string, std::string>;

// Every child runs in the work directory with the data files, with SDL's dummy
// audio driver (no sound device here, and the disk driver would write a file).
struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of its standard output
};

// The child's environment is built in layers: the parent's variables, then the dummy audio driver,
// then `extra`, so `extra` wins on any name. Because the map keys by name, a name appears once,
// and the child sees the variables in sorted order.
Child Spawn(const std::vector<std::string>& args, const fs::path& dir, const Env& extra) {
  Env all;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  all["SDL_AUDIODRIVER"] = "dummy";
  for (const auto& [k, v] : extra) all[k] = v;
  std::vector<std::string> entries;
  for (const auto& [k, v] : all) entries.push_back(k + "=" + v);
  // The char pointers point into `entries` and `argsCopy`, which stay alive until execve. After
  // fork the child has its own copy of them.
  std::vector<char*> envp, argv;
  for (auto& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argsCopy = args;
  for (auto& a : argsCopy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  // A failed pipe returns a Child with pid -1 and no output end.
  if (pipe(pipeFds) != 0) return {};
  const std::string workDir = dir.string();
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    // In the child, standard output goes to the pipe and standard error to /dev/null. Exit code
    // 126 means chdir failed and 127 means execve failed; these show only in the status that
    // Finish can return.
    dup2(pipeFds[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    close(pipeFds[0]);
    if (chdir(workDir.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent closes its write end so that read in Finish reaches end of file once the child's
  // copies are closed.
  close(pipeFds[1]);
  c.out = pipeFds[0];
  return c;
}

// The pipe is drained before waitpid, so a child with a lot of output cannot block on a full pipe
// while the parent waits for it. `status` is optional and gets the raw waitpid status.
std::string Finish(Child& c, int* status = nullptr) {
  std::string out;
  char buffer[4096];
  ssize_t n;
  while (c.out >= 0 && (n = read(c.out, buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  if (c.out >= 0) close(c.out);
  int s = 0;
  waitpid(c.pid, &s, 0);
  if (status) *status = s;
  return out;
}

std::string Run(const std::vector<std::string>& args, const fs::path& dir, const Env& extra = {}) {
  Child c = Spawn(args, dir, extra);
  return Finish(c);
}

// The numbers after `label` on the line that starts with it.
std::vector<double> Numbers(const std::string& out, const std::string& label) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(label + " ", 0) != 0) continue;
    std::istringstream in(line.substr(label.size()));
    std::vector<double> v;
    double d;
    while (in >> d) v.push_back(d);
    return v;
  }
  return {};
}

// Takes the word after the first word equal to `name`: in "entries 3 rss_before_kb 2048 hwm_kb
// 2300", "hwm_kb" gives 2300. A missing name gives -1.
double Field(const std::string& out, const std::string& name) {
  std::istringstream in(out);
  std::string word;
  while (in >> word)
    if (word == name && in >> word) return std::atof(word.c_str());
  return -1;
}

fs::path MakeWorkDir(const char* what) {
  std::string pattern =
      (fs::temp_directory_path() / (std::string("kanatobi-bench-") + what + "-XXXXXX")).string();
  // mkdtemp rewrites the XXXXXX in place, which is why it is given the string's writable buffer.
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  fs::path dir = pattern;
  // Only plain files are copied; subdirectories of the data directory are left out.
  for (const auto& e : fs::directory_iterator(KANATOBI_DATA))
    if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
  return dir;
}

void Row(const char* what, double game, double limit, const char* unit, double goal) {
  // A limit of 0 or below gives ratio 0, which then prints as met. The goal is inclusive: game
  // 1000 against limit 800 is 1.25, which is met at goal 1.25.
  const double ratio = limit > 0 ? game / limit : 0;
  std::printf("  %-22s %9.3f %-3s  limit %9.3f %-3s  ratio %5.2f  (goal <= %.2f: %s)\n", what, game, unit,
              limit, unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

// --- frame cost ---

void FrameCost(const fs::path& dir) {
  std::printf(
      "\nFrame cost: main-thread CPU a frame, clear to present, median of %d rounds x 3 runs x 100 frames\n",
      kRounds);
  // The kit skips a frame identical to the one on screen, which the bench's
  // unpaced frames mostly are; the "drawn" rows draw every frame, like for like.
  const Env drawEveryFrame = {{"KANATOBI_SKIP_UNCHANGED", "0"}};
  // Each round runs the three programs one after another, so a slow spell of the machine falls on
  // all three rather than on one.
  for (const char* screen : {"title", "play", "fall"}) {
    std::vector<double> game, drawn, bare;
    for (int r = 0; r < kRounds; ++r) {
      game.push_back(
          bench::Median(Numbers(Run({KANATOBI_GAME_FRAMES, screen, "3", "100"}, dir), "frame_us")));
      drawn.push_back(bench::Median(
          Numbers(Run({KANATOBI_GAME_FRAMES, screen, "3", "100"}, dir, drawEveryFrame), "frame_us")));
      bare.push_back(
          bench::Median(Numbers(Run({KANATOBI_BARE_SCENE, "frames", screen, "3", "100"}, dir), "frame_us")));
    }
    // The figure is the median of the per-round medians, and each per-round median is itself the
    // median of three runs.
    Row(screen, bench::Median(game), bench::Median(bare), "us", 1.25);
    Row((std::string(screen) + ", drawn").c_str(), bench::Median(drawn), bench::Median(bare), "us", 1.25);
  }
}

// --- start-up ---

// Milliseconds from just before the fork to the first presented frame, as the
// preloaded probe noted it; the probe then ends the process.
double StartUpMs(const std::vector<std::string>& args, const fs::path& dir) {
  const fs::path mark = dir / "present.txt";
  // The old mark is removed first so a file left by an earlier run is never read as this run's.
  fs::remove(mark);
  // t0 and the probe's nanoseconds both come from CLOCK_MONOTONIC, so they compare across
  // processes. For example, a mark of 12345678900000 ns with t0 at 12345.5 s gives 178.9 ms.
  const double t0 = bench::Wall();
  Run(args, dir,
      {{"LD_PRELOAD", KANATOBI_PRESENT_PROBE},
       {"BENCH_PRESENT_FILE", mark.string()},
       {"BENCH_EXIT_AFTER_PRESENT", "1"}});
  const std::string ns = ReadAll(mark);
  if (ns.empty()) return -1;
  return (std::atof(ns.c_str()) * 1e-9 - t0) * 1e3;
}

void StartUp(const fs::path& dir) {
  // An odd count makes each median a single measured run; the default of 5 gives 11 runs.
  const int rounds = 2 * kRounds + 1;
  std::printf("\nStart-up: process start to the first presented title frame, median of %d alternating runs\n",
              rounds);
  std::vector<double> game, bare;
  // The results of these two warm-up runs are thrown away.
  StartUpMs({KANATOBI_PROGRAM}, dir);  // warms the file and font caches for both
  StartUpMs({KANATOBI_BARE_SCENE, "start"}, dir);
  for (int r = 0; r < rounds; ++r) {
    game.push_back(StartUpMs({KANATOBI_PROGRAM}, dir));
    bare.push_back(StartUpMs({KANATOBI_BARE_SCENE, "start"}, dir));
  }
  Row("kanatobi", bench::Median(game), bench::Median(bare), "ms", 1.3);
  // A run that left no mark enters `game` as -1 and counts in the median, the fastest and the
  // slowest.
  std::printf("  %-22s %9.3f ms  (goal < 200 ms: %s); fastest %.1f ms, slowest %.1f ms\n", "median",
              bench::Median(game), bench::Median(game) < 200 ? "met" : "MISSED",
              *std::min_element(game.begin(), game.end()), *std::max_element(game.begin(), game.end()));
  // Log.txt is whatever the kit wrote into the work directory during the start-up runs. The
  // printed part runs from "renderer:" to the end of that line, or to the end of the file if there
  // is no newline.
  const std::string log = ReadAll(dir / "Log.txt");
  const auto at = log.find("renderer:");
  if (at != std::string::npos) std::printf("  kit's %s\n", log.substr(at, log.find('\n', at) - at).c_str());
}

// --- idle ---

// CPU seconds of every thread of the process so far.
double ProcessCpu(pid_t pid) {
  double total = 0;
  std::error_code ec;
  // The first field of each thread's schedstat is its time on a CPU in nanoseconds. Threads that
  // have already ended are not counted, and a process that is gone gives 0 because the error code
  // swallows the missing directory.
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (in >> ns) total += ns * 1e-9;
  }
  return total;
}

long StatusKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

struct IdleFigures {
  double percent = 0, lowest = 0, highest = 0;
  long peakKb = 0;
};

// One program alone on the title: CPU over `seconds` after 2 s to settle, each
// second apart to show it is steady, and its peak resident memory.
IdleFigures IdleOf(const std::vector<std::string>& args, const fs::path& dir, int seconds) {
  Child c = Spawn(args, dir, {});
  std::this_thread::sleep_for(std::chrono::seconds(2));
  IdleFigures f;
  std::vector<double> each;
  // The baseline is taken after the settling time, so start-up work is left out of the figures.
  double last = ProcessCpu(c.pid), wallLast = bench::Wall();
  const double start = last, wallStart = wallLast;
  for (int s = 0; s < seconds; ++s) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double now = ProcessCpu(c.pid), wallNow = bench::Wall();
    // Each figure is CPU time over wall time for one step: 0.012 s of CPU over 1.0 s is 1.2 %.
    each.push_back((now - last) / (wallNow - wallLast) * 100);
    last = now, wallLast = wallNow;
  }
  // The overall figure comes from the totals, not from the mean of the per-second figures.
  f.percent = (last - start) / (wallLast - wallStart) * 100;
  // The peak is read before the kill, because the /proc entry is gone once Finish reaps the child.
  f.peakKb = StatusKb(c.pid, "VmHWM");
  kill(c.pid, SIGTERM);  // SDL makes it a quit event: the program ends as if closed
  Finish(c);
  f.lowest = *std::min_element(each.begin(), each.end());
  f.highest = *std::max_element(each.begin(), each.end());
  return f;
}

void Idle(const fs::path& dir) {
  const int seconds = EnvInt("KANATOBI_BENCH_IDLE_SECONDS", 20);
  std::printf(
      "\nIdle: whole-process CPU on the title over %d s (after 2 s to settle), one program at a time\n",
      seconds);
  const IdleFigures g = IdleOf({KANATOBI_PROGRAM}, dir, seconds);
  const IdleFigures b = IdleOf({KANATOBI_BARE_SCENE, "idle"}, dir, seconds);
  // Kilobytes to megabytes; a -1 from a missing field comes out as a small negative size.
  const double gMb = static_cast<double>(g.peakKb) / 1024, bMb = static_cast<double>(b.peakKb) / 1024;
  std::printf(
      "  %-22s %6.2f %% of a core (each second %.2f to %.2f %%), peak resident %.1f MB  (goals <= 1.5 %%: "
      "%s, <= 40 MB: %s)\n",
      "kanatobi", g.percent, g.lowest, g.highest, gMb, g.percent <= 1.5 ? "met" : "MISSED",
      gMb <= 40 ? "met" : "MISSED");
  std::printf("  %-22s %6.2f %% of a core (each second %.2f to %.2f %%), peak resident %.1f MB\n",
              "bare SDL program", b.percent, b.lowest, b.highest, bMb);
  std::printf("  (the X server's share of presenting the frames is counted in neither)\n");
}

// --- word list ---

void WordListFigures() {
  std::printf("\nWord list: WordList::Load of a words.txt of the shipped words repeated\n");
  std::vector<std::string> lines;
  {
    std::istringstream in(ReadAll(fs::path(KANATOBI_DATA) / "words.txt"));
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) lines.push_back(line);
  }
  // An empty or missing data file falls back to one built-in line so the generated file is never
  // empty.
  if (lines.empty()) lines.push_back("sakana,\xe3\x81\x95\xe3\x81\x8b\xe3\x81\xaa");
  std::map<int, double> nsPerLine;
  for (int count : {10000, 1000000}) {
    const fs::path dir = MakeWorkDir("words");
    {
      std::ofstream out(dir / "words.txt", std::ios::binary);
      // The lines repeat cyclically: with 3 lines, line i of the file is lines[i % 3].
      for (int i = 0; i < count; ++i) out << lines[static_cast<std::size_t>(i) % lines.size()] << '\n';
    }
    const double bytes = static_cast<double>(fs::file_size(dir / "words.txt"));
    // Fewer loads of the large file keep the section short.
    const int runs = count < 100000 ? 31 : 7;
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r)
      rounds.push_back(bench::Median(
          Numbers(Run({KANATOBI_WORD_LIST_BENCH, "time", std::to_string(runs)}, dir), "ns_per_line")));
    nsPerLine[count] = bench::Median(rounds);
    std::vector<double> peaks;
    for (int r = 0; r < 3; ++r) {
      const std::string mem = Run({KANATOBI_WORD_LIST_BENCH, "memory"}, dir);
      // Growth of the peak over the resident memory before the load, in bytes: hwm 30000 kB minus
      // 2000 kB gives 28,672,000.
      peaks.push_back((Field(mem, "hwm_kb") - Field(mem, "rss_before_kb")) * 1024);
    }
    const double peak = bench::Median(peaks);
    std::printf(
        "  %9d lines (%.2f MB): %7.1f ns a line, load %8.2f ms; peak memory %.2f MB = %.2f x the file (goal "
        "<= 3: %s)\n",
        count, bytes / 1e6, nsPerLine[count], nsPerLine[count] * count * 1e-6, peak / 1e6, peak / bytes,
        peak / bytes <= 3 ? "met" : "MISSED");
    fs::remove_all(dir);
  }
  const double a = nsPerLine[10000], b = nsPerLine[1000000];
  // Larger over smaller, so the order does not matter: 60 and 45 ns give 1.33.
  const double apart = std::max(a, b) / std::min(a, b);
  std::printf("  time a line, 1,000,000 against 10,000 lines: %.2f x apart (goal <= 1.5: %s)\n", apart,
              apart <= 1.5 ? "met" : "MISSED");
}

}  // namespace

int main() {
  std::printf("kanatobi benchmarks (%u CPUs", std::thread::hardware_concurrency());
  {
    std::ifstream cpu("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpu, line))
      if (line.rfind("model name", 0) == 0) {
        // Skips the colon and the space after "model name".
        std::printf(", %s", line.substr(line.find(':') + 2).c_str());
        break;
      }
  }
  std::printf("); display %s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "bench_report: no X server; run it under tests/with_xvfb\n");
    return 1;
  }
  // Frame cost, start-up and idle share this one directory; the word list sections make and remove
  // their own.
  const fs::path dir = MakeWorkDir("frames");
  FrameCost(dir);
  StartUp(dir);
  Idle(dir);
  WordListFigures();
  fs::remove_all(dir);
  return 0;
}
