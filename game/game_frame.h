// The frame class: the main routine that sets up the kit, loads, runs the frame
// loop over the screens and tears down.
#pragma once

// The screen state held in CGameFrame::state.
constexpr int StateTitle = 0;
constexpr int StatePlay = 1;
constexpr int StateGoal = 2;
constexpr int StateFall = 3;
constexpr int StateOption = 4;

constexpr int kFrameMs = 16;

// What the process gives back, so that a script or a terminal can tell the ends apart.
constexpr int kExitNormal = 0;      // Esc or the window closed
constexpr int kExitNoWindow = 1;    // the kit could not start: no window could be opened
constexpr int kExitLoadFailed = 2;  // a data file could not be loaded

// Clock reading at the end of the previous frame; the loop paces itself on it.
extern int lastFrameEnd;

class CGameFrame {
 public:
  CGameFrame() = default;
  CGameFrame(const CGameFrame&) = delete;
  CGameFrame& operator=(const CGameFrame&) = delete;

  void Run();
  // How the last Run ended: kExitNormal, kExitNoWindow or kExitLoadFailed.
  int ExitStatus() const { return exitStatus_; }

  int state = StateTitle;

  // The nine operations, in slot order.
  virtual void LoadResources() = 0;
  virtual void SaveData() = 0;
  virtual void Initialize() = 0;
  virtual void ResetRace() = 0;
  virtual void UpdateTitle() = 0;
  virtual void UpdatePlay() = 0;
  virtual void UpdateGoal() = 0;
  virtual void UpdateFall() = 0;
  virtual void UpdateOption() = 0;

 protected:
  // Only ever destroyed as the CGameMain it is.
  ~CGameFrame() = default;

 private:
  bool SetUpKit();
  bool Load();
  void RunFrame();
  void PaceFrame();
  void TearDown();

  int exitStatus_ = kExitNormal;
};
