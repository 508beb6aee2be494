// The floor the runner stands on: 21 tiles that crumble from the right, one step
// each time the crumble interval has passed.
#pragma once

#include <array>

constexpr int kCourseTiles = 21;
constexpr int kCrumbleStepsPerTile = 17;
constexpr int kCrumbleStepsInAll = kCourseTiles * kCrumbleStepsPerTile;  // 357
constexpr int kDefaultCrumbleInterval = 1200;

struct CourseTile {
  int sprite;  // index into spriteTable: 9 intact, up to 25 gone
  int x;
  int y;
};

struct Course {
  std::array<CourseTile, kCourseTiles> tiles{};  // 0 is the rightmost and crumbles first
  int crumbleInterval = kDefaultCrumbleInterval;
  int crumbleStep = 0;
  int lastCrumbleTime = 0;

  void Reset();
  void Draw() const;
  void CrumbleStep();
  int CrumbleEdge() const;
};
