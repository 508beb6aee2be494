// The input method of input_method.h: its daemons and their clean end, and the
// window of the test's own that types through it.
#include "input_method.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kAnthySchema = "org.freedesktop.ibus.engine.anthy.common";
constexpr const char* kAnthyInputModeKey = "/org/freedesktop/ibus/engine/anthy/common/input-mode";
constexpr const char* kHiragana = "0";  // Anthy's input modes: hiragana, katakana, ... latin is 3

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}

// NAME='value' from dbus-launch's shell syntax.
std::string ShellValue(const std::string& script, const std::string& name) {
  const std::string start = name + "='";
  const auto at = script.find(start);
  if (at == std::string::npos) return {};
  const auto end = script.find('\'', at + start.size());
  return end == std::string::npos ? std::string() : script.substr(at + start.size(), end - at - start.size());
}

Ms Left(Clock::time_point end) { return std::max(Ms(0), std::chrono::duration_cast<Ms>(end - Clock::now())); }

// The daemons' process groups, for a test process ended by a signal: the
// destructor never runs then, and the daemons would outlive the test.
constexpr int kMaxGroups = 16;
std::array<pid_t, kMaxGroups> daemonGroups{};
volatile sig_atomic_t daemonGroupCount = 0;

void EndDaemonGroupsAndDie(int signal) {
  for (int i = 0; i < daemonGroupCount; ++i) kill(-daemonGroups[static_cast<std::size_t>(i)], SIGKILL);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

pid_t GroupOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // pid (name) state ppid pgrp ...; the name may hold spaces, so count from its ')'.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  char state = 0;
  int ppid = 0, group = 0;
  if (std::sscanf(line.c_str() + close + 1, " %c %d %d", &state, &ppid, &group) != 3) return -1;
  return group;
}

void RememberDaemonGroup(pid_t group) {
  const int count = daemonGroupCount;
  const auto known = daemonGroups.begin() + count;
  if (group <= 0 || group == getpgrp() || count == kMaxGroups ||
      std::find(daemonGroups.begin(), known, group) != known)
    return;
  daemonGroups[static_cast<std::size_t>(count)] = group;
  daemonGroupCount = count + 1;
}

bool Alive(pid_t pid) {
  waitpid(pid, nullptr, WNOHANG);  // reaps it when it is ours
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

}  // namespace

InputMethod::InputMethod() : dir_(MakeTempDir("kanatobi-ime-").string()) {
  marker_ = "KANATOBI_E2E_INPUT_METHOD=" + dir_;
}

InputMethod::~InputMethod() {
  EndAll();
  daemonGroupCount = 0;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
  for (const auto& [name, value] : saved_) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string InputMethod::Start(Ms timeout) {
  const auto end = Clock::now() + timeout;
  // The D-Bus and IBus daemons fork into the background; as a subreaper this
  // process adopts them instead of init, so a test killed at its timeout (ctest
  // kills the whole tree) takes them down with it.
  if (prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) return "cannot adopt the daemons (prctl)";
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, EndDaemonGroupsAndDie);

  const std::filesystem::path dir = dir_;
  for (const char* sub : {"home", "config", "cache", "runtime"}) std::filesystem::create_directory(dir / sub);
  std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  env_ = {
      {"HOME", (dir / "home").string()},
      {"XDG_CONFIG_HOME", (dir / "config").string()},
      {"XDG_CACHE_HOME", (dir / "cache").string()},
      {"XDG_RUNTIME_DIR", (dir / "runtime").string()},
      // The settings must reach the Anthy engine, a process of its own: through
      // dconf, never GLib's memory backend, which each process keeps to itself.
      {"GSETTINGS_BACKEND", "dconf"},
      // Anthy's engine is a Python program that needs the system's python3 and its gi module.
      {"PATH", std::string("/usr/bin") + (path && *path ? std::string(":") + path : "")},
  };

  const Ran bus = Run({"dbus-launch", "--sh-syntax"}, Left(end));
  const std::string address = ShellValue(bus.output, "DBUS_SESSION_BUS_ADDRESS");
  if (bus.status != 0 || address.empty()) return "dbus-launch failed: " + bus.output;
  env_["DBUS_SESSION_BUS_ADDRESS"] = address;

  // Anthy starts in latin mode unless told otherwise; a Japanese desktop's usual
  // state is hiragana, where every letter goes into the composition.
  const Ran set = Run({"gsettings", "set", kAnthySchema, "input-mode", kHiragana}, Left(end));
  if (set.status != 0) return "gsettings set failed: " + set.output;
  const Ran get = Run({"gsettings", "get", kAnthySchema, "input-mode"}, Left(end));
  if (Trimmed(get.output) != kHiragana) return "Anthy's input mode reads back as " + get.output;
  const Ran stored = Run({"dconf", "read", kAnthyInputModeKey}, Left(end));
  if (Trimmed(stored.output) != kHiragana) return "Anthy's input mode is not in dconf: " + stored.output;

  const Ran daemon = Run(
      {"ibus-daemon", "--xim", "--panel=disable", "--daemonize", "--replace", "--cache=refresh"}, Left(end));
  if (daemon.status != 0) return "ibus-daemon failed: " + daemon.output;
  // The daemon takes a moment to own its bus and load the engine list. Choosing
  // the engine also sets its keyboard layout, and fails for Anthy's "default"
  // one after the engine is chosen: only the engine read back tells.
  std::string last;
  while (Clock::now() < end) {
    const Ran choose = Run({"ibus", "engine", "anthy"}, Left(end));
    const Ran engine = Run({"ibus", "engine"}, Left(end));
    if (engine.status == 0 && Trimmed(engine.output) == "anthy") {
      for (pid_t pid : Started()) RememberDaemonGroup(GroupOf(pid));
      for (const auto& [name, value] : env_) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
      }
      return {};
    }
    last = choose.output + engine.output;
    std::this_thread::sleep_for(Ms(50));
  }
  return "the Anthy engine did not come up in time: " + last;
}

InputMethod::Ran InputMethod::Run(const std::vector<std::string>& argv, Ms timeout) const {
  // Everything the child needs is made before the fork.
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : env_) all[name] = value;
  std::vector<std::string> entries{marker_};
  for (const auto& [name, value] : all) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  Ran ran;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return ran;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    environ = envp.data();  // execvp looks the program up in this PATH
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return ran;
  }
  // A daemon may keep the pipe open after its parent ended: the command is done
  // when it exits, not at the end of its output.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  const auto end = Clock::now() + timeout;
  int status = 0;
  bool exited = false;
  while (!exited) {
    exited = waitpid(pid, &status, WNOHANG) == pid;
    pollfd readable{out[0], POLLIN, 0};
    poll(&readable, 1, exited ? 0 : 20);
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
      ran.output.append(buffer, static_cast<std::size_t>(n));
    if (!exited && Clock::now() >= end) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      ran.output += "(timed out)";
      close(out[0]);
      return ran;
    }
  }
  close(out[0]);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ran;
}

std::vector<pid_t> InputMethod::Started() const {
  std::vector<pid_t> pids;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    std::ifstream in(entry.path() / "environ", std::ios::binary);
    const std::string environment((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Entries end with a NUL each.
    for (std::size_t at = 0; at < environment.size();) {
      const auto end = environment.find('\0', at);
      const std::size_t length = (end == std::string::npos ? environment.size() : end) - at;
      if (environment.compare(at, length, marker_) == 0) {
        const pid_t pid = std::stoi(name);
        if (pid != getpid()) pids.push_back(pid);
        break;
      }
      at += length + 1;
    }
  }
  return pids;
}

void InputMethod::EndAll() {
  // Asked first, then killed; a round also finds what a daemon started while
  // the ones before it were ending.
  for (int round = 0; round < 4; ++round) {
    const std::vector<pid_t> pids = Started();
    if (pids.empty()) return;
    for (pid_t pid : pids) kill(pid, round == 0 ? SIGTERM : SIGKILL);
    const auto end = Clock::now() + Ms(3000);
    while (Clock::now() < end && std::any_of(pids.begin(), pids.end(), Alive))
      std::this_thread::sleep_for(Ms(20));
  }
}

// --- the window ---

TextInputWindow::TextInputWindow(const std::string& title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  // Out of the way of the game's window, which stands in the middle of the screen.
  window_ = SDL_CreateWindow(title.c_str(), 0, 668, 100, 100, SDL_WINDOW_SHOWN);
  SDL_StartTextInput();  // SDL's default, said again so that the window does not depend on it
}

TextInputWindow::~TextInputWindow() {
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TextInputWindow::Seen TextInputWindow::Take(const std::string& editing, Ms timeout) {
  Seen seen;
  const auto end = Clock::now() + timeout;
  bool shown = false;
  while (!shown && Clock::now() < end) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_KEYDOWN) {
        const SDL_Scancode code = event.key.keysym.scancode;
        if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
          seen.letters += static_cast<char>('a' + (code - SDL_SCANCODE_A));
      }
      if (event.type == SDL_TEXTEDITING) {
        seen.editing = event.edit.text;
        shown = shown || seen.editing == editing;
      }
      if (event.type == SDL_TEXTINPUT) seen.text += event.text.text;
    }
    std::this_thread::sleep_for(Ms(10));
  }
  return seen;
}

}  // namespace e2e
