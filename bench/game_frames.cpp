// The game's own frames on the real kit, timed: the kit set up as the game's main
// routine sets it up, the files loaded, then one screen operation a frame between
// the kit's clear and present, without the frame loop's sleep.
//
//   game_frames title|play|fall RUNS FRAMES
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_util.h"
#include "game/game_main.h"
#include "game/resources.h"
#include "kit/kit.h"

namespace {

// As CGameFrame's set-up does it, in the same order.
bool SetUpKit() {
  SetWindowTitle("\x83\x4a\x83\x69\x83\x67\x83\x72\x83\x51\x81\x5b\x83\x80");
  SetWindowIconResource(101);
  SetScreenMode(800, 500, 32, 60);
  ChangeWindowMode(1);
  SetCharEncoding(65001);
  if (StartKit() == -1) return false;
  SetCursorShown(0);
  MoveCursorTo(0, 0);
  SeedKitRandom(10);
  SetDrawTarget(-2);
  SetDefaultFontFace("MS UI Gothic", -1);
  SetDefaultFontSize(32);
  SetDefaultFontThickness(2);
  SetDefaultFontType(3);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: game_frames title|play|fall RUNS FRAMES\n");
    return 2;
  }
  const std::string screen = argv[1];
  const int runs = std::atoi(argv[2]), frames = std::atoi(argv[3]);
  if (!SetUpKit()) return 1;
  CGameMain game;
  try {
    game.LoadResources();
  } catch (int code) {
    std::fprintf(stderr, "game_frames: load failed (%d)\n", code);
    return 1;
  }
  game.seedSource = [] { return 1u; };

  // Each screen is held where it is: a race that ends, or a fall that lands, is
  // put back before the next frame.
  auto frame = [&] {
    PumpMessages();
    if (screen == "play" && game.state != StatePlay) {
      game.ResetRace();
      game.state = StatePlay;
      game.answer = "sakana";
      game.displayText = "\xe3\x81\x95\xe3\x81\x8b\xe3\x81\xaa";
      game.entry = "sak";
      game.wordIndex = 1;
    }
    if (screen == "fall" && game.state != StateFall) {
      ResetRunner(*game.runner);
      game.state = StateFall;
    }
    ClearDrawTarget();
    switch (game.state) {
      case StateTitle: game.UpdateTitle(); break;
      case StatePlay: game.UpdatePlay(); break;
      case StateFall: game.UpdateFall(); break;
      default: break;
    }
    PresentFrame();
  };
  bench::TimeFrames(frame, 60, runs, frames);
  EndKit();
  return 0;
}
