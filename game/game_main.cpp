// Building the game object.
#include "game/game_main.h"

#include <random>

namespace {

// One draw from the platform's random device; ResetRace calls this again at each race start to
// seed that race's shuffle.
std::uint32_t SeedFromDevice() {
  std::random_device device;
  return static_cast<std::uint32_t>(device());
}

}  // namespace

CGameMain::CGameMain()
    : course(std::make_unique<Course>()),
      runner(std::make_unique<Runner>()),
      wordList(std::make_unique<WordList>()),
      seedSource(SeedFromDevice) {
  state = StateTitle;
  course->crumbleInterval = kDefaultCrumbleInterval;
  course->crumbleStep = 0;
  course->lastCrumbleTime = 0;
  // The course and runner are put in place here so the title screen can draw them before any race
  // has started.
  course->Reset();
  ResetRunner(*runner);
}
