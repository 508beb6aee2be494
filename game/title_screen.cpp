// The title screen, where a race starts, and the option screen, where the level is chosen.
#include <string>

#include "game/game_main.h"
#include "game/keys.h"
#include "game/resources.h"
#include "kit/kit.h"

namespace {

struct LevelInfo {
  const char* name;
  int crumbleInterval;
};

// "NOMAL" is how the title has always spelt it.
LevelInfo InfoOf(int level) {
  switch (level) {
    case LevelNormal: return {"NOMAL", 800};
    case LevelHard: return {"HARD", 500};
    default: return {"EASY", 1200};
  }
}

}  // namespace

void CGameMain::UpdateTitle() {
  DrawImageAt(0, 0, backgroundImage, 1);
  course->Draw();
  DrawRunner();

  const unsigned int white = MakeColor(255, 255, 255);
  DrawStringDefault(285, 150,
                    "\xe3\x82\xab\xe3\x83\x8a\xe3\x83\x88\xe3\x83\x93\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0",
                    white, 0);  // カナトビゲーム
  const std::string levelLine = std::string("[L]evel: ") + InfoOf(level).name;
  DrawStringDefault(285, 320, levelLine.c_str(), white, 0);
  DrawStringDefault(300, 400, "game [S]tart", white, 0);

  if (IsKeyDown(kKeyL)) {
    state = StateOption;
    keyLatch = true;
  }
  // Tested after L, so S wins when both are held.
  if (IsKeyDown(kKeyS)) {
    state = StatePlay;
    ResetRace();
    course->crumbleInterval = InfoOf(level).crumbleInterval;  // after the reset's 1200
    keyLatch = true;
  }
}

void CGameMain::UpdateOption() {
  const unsigned int white = MakeColor(255, 255, 255);
  DrawStringDefault(350, 100, "OPTION", white, 0);
  DrawStringDefault(300, 200, "Level: [H]ard", white, 0);
  DrawStringDefault(300, 250, "Level: [N]omal", white, 0);
  DrawStringDefault(300, 300, "Level: [E]asy", white, 0);

  // Every held key is acted on in turn, so E wins over N and N over H.
  const struct {
    int key;
    int level;
  } choices[] = {{kKeyH, LevelHard}, {kKeyN, LevelNormal}, {kKeyE, LevelEasy}};
  for (const auto& choice : choices) {
    if (IsKeyDown(choice.key)) {
      state = StateTitle;
      level = choice.level;
      keyLatch = true;
    }
  }
}
