// Putting the runner back at its start.
#include "game/runner.h"

#include "kit/kit.h"

void ResetRunner(Runner& runner) {
  runner.baseSprite = 0;
  runner.frame = 0;
  runner.x = 720;
  runner.y = 196;
  runner.lastStepTime = GetMilliseconds(0);
}
