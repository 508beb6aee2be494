// The runner: where it stands, which picture of its run it shows, and when that last changed.
#pragma once

constexpr int kRunnerFrames = 6;  // pictures in the run cycle

struct Runner {
  int baseSprite = 0;  // first spriteTable entry of the run cycle
  int frame = 0;       // 0 to 5
  int x = 720;
  int y = 196;
  int lastStepTime = 0;  // clock reading at the last frame change, fall step or reset
};

// Back to the start at the right end of the floor.
void ResetRunner(Runner& runner);
