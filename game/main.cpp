// The entry point, nothing else.
#include <memory>

#include "game/game_main.h"
#include "kit/win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  auto game = std::make_unique<CGameMain>();
  game->Run();
  return game->ExitStatus();
}
