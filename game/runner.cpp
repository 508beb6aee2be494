// Putting the runner back at its start, and drawing it where it stands.
#include "game/runner.h"

#include "game/game_main.h"
#include "game/resources.h"
#include "kit/kit.h"

void ResetRunner(Runner& runner) {
  runner.baseSprite = 0;
  runner.frame = 0;
  runner.x = 720;
  runner.y = 196;
  runner.lastStepTime = GetMilliseconds(0);
}

void CGameMain::DrawRunner() const {
  DrawImageAt(runner->x, runner->y, spriteTable[runner->baseSprite + runner->frame], 1);
}
