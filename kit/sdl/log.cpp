// Log.txt: kit start and end, the renderer and font chosen, every file that failed
// to load and why, and whatever SDL itself has to say.
#include "kit/sdl/log.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

namespace kit_sdl {
namespace {

constexpr const char* kLogFile = "Log.txt";

std::FILE* logFile = nullptr;
bool startedOnce = false;  // the first open of the process truncates, later ones append

std::FILE* Open() {
  if (!logFile) {
    logFile = std::fopen(kLogFile, startedOnce ? "a" : "w");
    startedOnce = true;
  }
  return logFile;
}

void FromSdl(void*, int category, SDL_LogPriority priority, const char* message) {
  static const char* const kPriorities[] = {"", "verbose", "debug", "info", "warn", "error", "critical"};
  const char* name = priority >= 0 && priority < SDL_NUM_LOG_PRIORITIES ? kPriorities[priority] : "?";
  LogLine("SDL (" + std::to_string(category) + ", " + name + "): " + (message ? message : ""));
}

// From the start of the program, so even a message box shown before StartKit
// keeps SDL's words off the error stream.
struct CaptureAtStart {
  CaptureAtStart() { SDL_LogSetOutputFunction(FromSdl, nullptr); }
} captureAtStart;

}  // namespace

void LogLine(const std::string& line) {
  std::FILE* f = Open();
  if (!f) return;  // an unwritable directory costs the log, nothing else
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  std::fprintf(f, "%02d:%02d:%02d.%03d %s\n", local.tm_hour, local.tm_min, local.tm_sec, ms, line.c_str());
  std::fflush(f);
}

void CaptureSdlLog() { SDL_LogSetOutputFunction(FromSdl, nullptr); }

void CloseLog() {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

}  // namespace kit_sdl
