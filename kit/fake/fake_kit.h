// The test kit: a scripted clock and keyboard, files that load or fail on request,
// and a log of everything the game asked the kit to do.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fake {

// Forgets everything: clock 0, no keys, every file loads, empty logs.
void Reset();

// --- clock ---
void SetNow(long long ms);  // the reading wraps on 31 bits as the real one does
void Advance(long long ms);
long long Now();
int ClockReads();  // how many times the game read the clock

// --- keyboard and frames ---
void Press(int scanCode);
void Release(int scanCode);
void SetKeys(std::set<int> held);  // exactly these keys are held
void ReleaseAll();

// One scripted frame: what the next PumpMessages sets up before the game's frame runs.
struct Frame {
  std::set<int> keys;        // keys held during the frame
  int advanceMs = 0;         // clock moved forward before the frame
  bool closeWindow = false;  // PumpMessages reports the closed window
};
// PumpMessages takes the frames in order; once they run out it reports a closed
// window, so a Run under test always ends.
void Script(std::vector<Frame> frames);
// Called at every PumpMessages with the count of earlier pumps; for scenarios that
// steer by what they see. A pump with no script left and no hook closes the window.
void OnPump(std::function<void(int pumpIndex)> hook);
void CloseWindow();  // the next PumpMessages reports the end

// --- start and files ---
void SetStartResult(int result);
void FailFile(const std::string& fileName);
std::vector<std::string> FilesOpened();  // images and sounds, in the order asked for

// --- what the game did ---
struct Draw {
  int frame;  // count of ClearDrawTarget calls before this draw
  int handle;
  int x, y;
  int transparent;
  bool rotated;
  double scale, angle;
};
struct Text {
  int frame;
  int x, y;
  std::string bytes;
  unsigned int colour, outline;
};
struct SoundPlay {
  int frame;
  int handle;
  int volume;  // as set when the play started
  int background, fromStart;
};
struct Box {
  std::string text, caption;
  unsigned int type;
};
struct Image {
  std::string file;  // for a cut: the sheet's file
  int source;        // handle cut from; 0 for a loaded file
  int x, y, w, h;
};

const std::vector<std::string>& Calls();  // every set-up, frame and tear-down call, "Name(args)"
const std::vector<Draw>& Draws();
const std::vector<Text>& Texts();
const std::vector<SoundPlay>& Plays();
const std::vector<int>& Sleeps();
const std::vector<Box>& Boxes();
int Frames();  // ClearDrawTarget calls so far
std::vector<Draw> DrawsInFrame(int frame);
std::vector<Text> TextsInFrame(int frame);
const Image& ImageOf(int handle);  // throws for an unknown handle
std::string SoundFile(int handle);
void ClearLogs();  // logs only; clock, keys and files stay
bool Started();
bool Ended();

}  // namespace fake
