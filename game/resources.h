// What the game loads at start: the sprite sheet cut into 26 images, the
// background, the word list and the five sounds, and how a sound is played.
#pragma once

#include <array>
#include <vector>

constexpr int kSprites = 26;
constexpr int kTileSize = 32;  // floor tiles, on the sheet and on screen
using SpriteTable = std::array<int, kSprites>;
using SoundList = std::vector<int>;

// Indices into soundList, in load order.
constexpr int SoundKeyIn = 0;
constexpr int SoundCorrect = 1;
constexpr int SoundIncorrect = 2;
constexpr int SoundFall = 3;
constexpr int SoundClear = 4;

extern SpriteTable spriteTable;
extern int backgroundImage;
extern SoundList soundList;

// Cuts the run cycle and the floor tiles out of "pattern.png"; throws -1 when the
// sheet cannot be loaded.
void LoadSprites();
// Starts the sound from its beginning, in the background, at the game's volume.
void PlaySoundEffect(int index);
