// The main routine: kit set-up, the guarded load, the frame loop and the guarded save.
#include "game/game_frame.h"

#include "game/clock.h"
#include "game/keys.h"
#include "kit/kit.h"
#include "kit/win.h"

int lastFrameEnd = 0;

namespace {

// The one string the kit reads before it is switched to UTF-8: カナトビゲーム in Shift-JIS.
constexpr const char* kWindowTitle = "\x83\x4a\x83\x69\x83\x67\x83\x72\x83\x51\x81\x5b\x83\x80";
constexpr int kIconResource = 101;
constexpr int kUtf8CodePage = 65001;
constexpr int kBackScreen = -2;

}  // namespace

void CGameFrame::Run() {
  exitStatus_ = kExitNoWindow;
  if (!SetUpKit()) return;
  exitStatus_ = kExitLoadFailed;
  if (!Load()) return;
  exitStatus_ = kExitNormal;
  Initialize();
  state = StateTitle;
  while (PumpMessages() == 0) {
    if (IsKeyDown(kKeyEsc)) break;
    RunFrame();
  }
  TearDown();
}

bool CGameFrame::SetUpKit() {
  SetWindowTitle(kWindowTitle);
  SetWindowIconResource(kIconResource);
  SetScreenMode(800, 500, 32, 60);
  ChangeWindowMode(1);
  SetCharEncoding(kUtf8CodePage);
  if (StartKit() == -1) return false;
  SetCursorShown(0);
  MoveCursorTo(0, 0);
  SeedKitRandom(10);
  SetDrawTarget(kBackScreen);
  SetDefaultFontFace("MS UI Gothic", -1);
  SetDefaultFontSize(32);
  SetDefaultFontThickness(2);
  SetDefaultFontType(3);
  return true;
}

bool CGameFrame::Load() {
  // Only integers are load failures; anything else is a real fault and ends the process.
  try {
    LoadResources();
  } catch (int code) {
    if (code < 0) MessageBoxA(nullptr, "LOAD FILE ERROR", "MESSAGE", MB_OK);
    return false;
  }
  return true;
}

void CGameFrame::RunFrame() {
  ClearDrawTarget();
  switch (state) {
    case StateTitle: UpdateTitle(); break;
    case StatePlay: UpdatePlay(); break;
    case StateGoal: UpdateGoal(); break;
    case StateFall: UpdateFall(); break;
    case StateOption: UpdateOption(); break;
    default: break;  // an unknown state shows a black frame
  }
  PresentFrame();
  PaceFrame();
}

void CGameFrame::PaceFrame() {
  const int wait = kFrameMs - ElapsedMs(GetMilliseconds(0), lastFrameEnd);
  if (wait > 0) Sleep(static_cast<DWORD>(wait));
  lastFrameEnd = GetMilliseconds(0);
}

void CGameFrame::TearDown() {
  try {
    SaveData();
  } catch (int code) {
    if (code == -1) MessageBoxA(nullptr, "SAVE FILE ERROR", "MESSAGE", MB_OK);
  }
  EndKit();
}
