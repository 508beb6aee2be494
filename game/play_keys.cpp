// Typing on the play screen: one key a press, judged on Enter.
#include <string>

#include "game/game_main.h"
#include "game/keys.h"
#include "game/resources.h"
#include "kit/kit.h"

namespace {

struct PlayKey {
  int scanCode;
  const char* command;
};

// The order settles ties: a letter before Enter, Enter before Backspace.
constexpr PlayKey kPlayKeys[] = {
    {30, "a"},
    {48, "b"},
    {46, "c"},
    {32, "d"},
    {18, "e"},
    {33, "f"},
    {34, "g"},
    {35, "h"},
    {23, "i"},
    {36, "j"},
    {37, "k"},
    {38, "l"},
    {50, "m"},
    {49, "n"},
    {24, "o"},
    {25, "p"},
    {16, "q"},
    {19, "r"},
    {31, "s"},
    {20, "t"},
    {22, "u"},
    {47, "v"},
    {17, "w"},
    {45, "x"},
    {21, "y"},
    {44, "z"},
    {kKeyEnter, "@ENTER"},
    {kKeyBackspace, "@BACK"},
};

constexpr int kWarpX = 64;
constexpr int kLeftmostX = 16;
constexpr int kRightmostX = 720;
constexpr int kPixelsPerAnswerByte = 2;
constexpr int kWrongAnswerPushBack = 4;

bool AnyPlayKeyDown() {
  for (const PlayKey& key : kPlayKeys)
    if (IsKeyDown(key.scanCode)) return true;
  return false;
}

}  // namespace

void CGameMain::HandlePlayKeys() {
  std::string keyCommand;
  for (const PlayKey& key : kPlayKeys) {
    if (IsKeyDown(key.scanCode) && !keyLatch) {
      keyCommand = key.command;
      keyLatch = true;
    }
  }

  if (IsKeyDown(kKeyF1) && IsKeyDown(kKeyF2) && !keyLatch) {
    runner->x = kWarpX;
    keyLatch = true;
  }

  if (keyCommand == "@BACK") {
    PlaySoundEffect(SoundKeyIn);
    if (!entry.empty()) entry.pop_back();
  } else if (keyCommand == "@ENTER") {
    if (entry == answer) {
      PlaySoundEffect(SoundCorrect);
      const int n = static_cast<int>(answer.size());
      if (n > 0) {
        runner->x -= kPixelsPerAnswerByte * n;
        if (runner->x < kLeftmostX) runner->x = kLeftmostX;
      }
      NextWord();
    } else {
      PlaySoundEffect(SoundIncorrect);
      runner->x += kWrongAnswerPushBack;
      if (runner->x > kRightmostX) runner->x = kRightmostX;
      entry.clear();
    }
  } else if (!keyCommand.empty()) {
    PlaySoundEffect(SoundKeyIn);
    entry += keyCommand;
  }

  // Only here is the latch let go, once every play key is up: keys never repeat,
  // and the S that started the race is not typed.
  if (!AnyPlayKeyDown()) keyLatch = false;
}
