// Laying, drawing and crumbling the floor.
#include "game/course.h"

#include "game/clock.h"
#include "game/resources.h"
#include "kit/kit.h"

namespace {

constexpr int kRightmostTileX = 704;
constexpr int kFloorY = 260;
constexpr int kOddTileDrop = 2;  // every odd tile sits a little lower: a worn floor
constexpr int kIntactSprite = 9;
constexpr int kLeftEndSprite = 6;
constexpr int kRightEndSprite = 7;
constexpr int kEdgePieceSprite = 8;
constexpr int kEdgeStepPixels = 2;

}  // namespace

void Course::Reset() {
  for (int i = 0; i < kCourseTiles; ++i) {
    tiles[i] = {kIntactSprite, kRightmostTileX - kTileSize * i, kFloorY + (i % 2 ? kOddTileDrop : 0)};
  }
  crumbleInterval = kDefaultCrumbleInterval;
  crumbleStep = 0;
  lastCrumbleTime = GetMilliseconds(0);
}

void Course::Draw() const {
  DrawImageAt(0, kFloorY, spriteTable[kLeftEndSprite], 1);
  DrawImageAt(32, kFloorY, spriteTable[kEdgePieceSprite], 1);
  DrawImageAt(736, kFloorY, spriteTable[kEdgePieceSprite], 1);
  DrawImageAt(768, kFloorY, spriteTable[kRightEndSprite], 1);
  for (const CourseTile& tile : tiles) DrawImageAt(tile.x, tile.y, spriteTable[tile.sprite], 1);
}

void Course::CrumbleStep() {
  if (crumbleStep >= kCrumbleStepsInAll) return;
  if (ElapsedMs(GetMilliseconds(0), lastCrumbleTime) <= crumbleInterval) return;
  const int c = crumbleStep;
  tiles[c / kCrumbleStepsPerTile].sprite = kIntactSprite + c % kCrumbleStepsPerTile;
  // The interval restarts from after the step, so a stall is never made up.
  lastCrumbleTime = GetMilliseconds(0);
  crumbleStep = c + 1;
}

int Course::CrumbleEdge() const {
  // The edge runs one step ahead of the picture. Once the whole floor is gone it
  // stays at the left end of the last tile, where the formula leads anyway.
  if (crumbleStep >= kCrumbleStepsInAll) return tiles[kCourseTiles - 1].x;
  const int c = crumbleStep;
  return tiles[c / kCrumbleStepsPerTile].x + kTileSize - kEdgeStepPixels * (c % kCrumbleStepsPerTile);
}
