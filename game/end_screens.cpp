// The end of a race: the goal screen waits for R, the fall screen lets the runner
// tumble off the bottom of the window; both lead back to the title.
#include "game/clock.h"
#include "game/game_main.h"
#include "game/keys.h"
#include "game/resources.h"
#include "kit/kit.h"

int fallAngle = 0;

namespace {

constexpr int kFallStepMs = 50;
constexpr int kFallStepPixels = 5;
constexpr int kFallStepDegrees = 5;
constexpr int kFallEndY = 500;
// 3.14 / 180, not pi / 180: the tumble has always turned at this rate.
constexpr double kRadiansPerDegree = 0.017444444444444446;

}  // namespace

void CGameMain::UpdateGoal() {
  DrawImageAt(0, 0, backgroundImage, 1);
  course->Draw();
  DrawRunner();
  const unsigned int white = MakeColor(255, 255, 255);
  DrawStringDefault(280, 150, "-- GOAL IN -- ", white, 0);
  DrawStringDefault(300, 400, "push [R] key", white, 0);
  if (IsKeyDown(kKeyR)) ReturnToTitle();
}

void CGameMain::UpdateFall() {
  DrawImageAt(0, 0, backgroundImage, 1);
  course->Draw();
  if (ElapsedMs(GetMilliseconds(0), runner->lastStepTime) > kFallStepMs) {
    fallAngle += kFallStepDegrees;
    runner->y += kFallStepPixels;
    runner->lastStepTime = GetMilliseconds(0);
  }
  DrawImageRotated(runner->x, runner->y, 1.0, static_cast<double>(fallAngle) * kRadiansPerDegree,
                   spriteTable[runner->baseSprite], 1, 0, 0);
  if (runner->y > kFallEndY) ReturnToTitle();
}

void CGameMain::ReturnToTitle() {
  ResetRunner(*runner);
  course->Reset();
  state = StateTitle;
}
