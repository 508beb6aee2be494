// The race itself: the word on screen, the keys, the crumbling floor, the running
// figure, and the end of the race by a fall or at the goal.
#include <string>

#include "game/clock.h"
#include "game/game_main.h"
#include "game/resources.h"
#include "kit/kit.h"

namespace {

constexpr int kRunnerFrameMs = 100;
constexpr int kGoalX = 40;

}  // namespace

void CGameMain::UpdatePlay() {
  DrawImageAt(0, 0, backgroundImage, 1);

  // The texts are drawn before the keys are taken, so they show a key one frame late.
  const unsigned int white = MakeColor(255, 255, 255);
  DrawStringDefault(30, 80, "Q.", white, 0);
  DrawStringDefault(65, 80, std::to_string(wordIndex).c_str(), white, 0);
  DrawStringDefault(140, 80, answer.c_str(), white, 0);
  DrawStringDefault(440, 80, displayText.c_str(), white, 0);
  DrawStringDefault(140, 150, entry.c_str(), white, 0);

  HandlePlayKeys();

  course->CrumbleStep();
  course->Draw();

  if (ElapsedMs(GetMilliseconds(0), runner->lastStepTime) > kRunnerFrameMs) {
    runner->frame = (runner->frame + 1) % kRunnerFrames;
    runner->lastStepTime = GetMilliseconds(0);
  }
  DrawRunner();

  if (runner->x > course->CrumbleEdge()) {
    PlaySoundEffect(SoundFall);
    state = StateFall;
  }
  if (runner->x <= kGoalX) {
    PlaySoundEffect(SoundClear);
    state = StateGoal;
  }
}
