// Loading the game's files; the first one that fails ends the load with its code.
#include "game/resources.h"

#include "game/game_main.h"
#include "kit/kit.h"

SpriteTable spriteTable{};
int backgroundImage = 0;
SoundList soundList;

namespace {

constexpr int kRunnerWidth = 48;
constexpr int kRunnerHeight = 64;
constexpr int kSheetWidth = 288;
constexpr int kTileRows[] = {64, 96, 128};
constexpr int kSoundVolume = 127;
constexpr int kPlaybackBuffers = 3;

struct SoundFile {
  const char* name;
  int failureCode;
};
// The fall and the clear sound have always shared their code.
constexpr SoundFile kSoundFiles[] = {
    {"sound_keyin.mp3", -11}, {"sound_correct.mp3", -12}, {"sound_incorrect.mp3", -13},
    {"sound_fall.mp3", -14},  {"sound_clear.mp3", -14},
};

}  // namespace

void LoadSprites() {
  const int sheet = LoadImageFile("pattern.png", 0);
  if (sheet == -1) throw -1;
  for (int i = 0; i < kRunnerFrames; ++i) {
    spriteTable[i] = CutSubImage(kRunnerWidth * i, 0, kRunnerWidth, kRunnerHeight, sheet);
  }
  // A failed cut is no load failure: that entry simply draws nothing.
  int entry = kRunnerFrames;
  for (int y : kTileRows) {
    for (int x = 0; x < kSheetWidth && entry < kSprites; x += kTileSize) {
      spriteTable[entry++] = CutSubImage(x, y, kTileSize, kTileSize, sheet);
    }
  }
}

void CGameMain::LoadResources() {
  LoadSprites();
  backgroundImage = LoadImageFile("back2.png", 0);
  if (backgroundImage == -1) throw -1;
  if (wordList->Load() == -1) throw -3;
  for (const SoundFile& file : kSoundFiles) {
    const int handle = LoadSoundFile(file.name, kPlaybackBuffers, -1);
    if (handle == -1) throw file.failureCode;
    soundList.push_back(handle);
  }
}

void PlaySoundEffect(int index) {
  // at(): a sound that was never loaded is a fault of the caller, not a silent no-op.
  SetSoundVolume(kSoundVolume, soundList.at(static_cast<std::size_t>(index)));
  PlaySoundHandle(soundList.at(static_cast<std::size_t>(index)), 1, 1);
}
