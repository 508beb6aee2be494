// The test kit's bodies: every kit call lands in the logs of fake_kit.h.
#include "kit/fake/fake_kit.h"

#include <deque>
#include <map>
#include <sstream>
#include <stdexcept>

#include "kit/kit.h"
#include "kit/win.h"

namespace fake {
namespace {

// GetMilliseconds keeps only the low 31 bits of now, so the reading is never negative as an int
// and wraps to 0; for example, now 0x80000005 reads as 5.
constexpr long long kClockMask = 0x7FFFFFFF;
// Image handles count up from 1, so a valid one is never 0 or -1, the kit's failure value.
constexpr int kFirstImage = 1;
// Sound handles count up from 1001, apart from the low image numbers.
constexpr int kFirstSound = 1001;

// All fake kit state lives in one value so that Reset can replace it whole; every draw, text and
// play log entry records the frame counter at that moment.
struct State {
  long long now = 0;
  int clockReads = 0;
  std::set<int> held;
  std::deque<Frame> script;
  std::function<void(int)> hook;
  int pumps = 0;
  bool closed = false;
  int startResult = 0;
  bool started = false;
  bool ended = false;
  std::set<std::string> failing;
  std::vector<std::string> opened;
  std::vector<std::string> calls;
  std::vector<Draw> draws;
  std::vector<Text> texts;
  std::vector<SoundPlay> plays;
  std::vector<int> sleeps;
  std::vector<Box> boxes;
  int frames = 0;
  std::map<int, Image> images;
  int nextImage = kFirstImage;
  std::map<int, std::string> sounds;
  std::map<int, int> volumes;
  int nextSound = kFirstSound;
};

// A function-local static is built on first use, so every kit call and test helper shares one
// state with no dependence on the order in which globals are constructed.
State& S() {
  static State state;
  return state;
}

// Records "Name(a,b)" with comma-separated arguments and no spaces; for example,
// Log("MoveCursorTo", 3, 4) logs "MoveCursorTo(3,4)". It returns 0 so the kit calls can return it
// directly.
template <typename... Args>
int Log(const char* name, const Args&... args) {
  std::ostringstream out;
  out << name << '(';
  // The separator is empty before the first argument and a comma after it; the fold writes each
  // argument after the current separator.
  const char* sep = "";
  ((out << sep << args, sep = ","), ...);
  (void)sep;
  out << ')';
  S().calls.push_back(out.str());
  return 0;
}

// Every file asked for is recorded, even one set to fail, so FilesOpened shows how far a load got.
bool Fails(const std::string& file) {
  S().opened.push_back(file);
  return S().failing.count(file) != 0;
}

}  // namespace

// Assigning a fresh State also drops the script, the hook and all handles, and restarts handle
// numbering.
void Reset() { S() = State{}; }

void SetNow(long long ms) { S().now = ms; }
void Advance(long long ms) { S().now += ms; }
long long Now() { return S().now; }
int ClockReads() { return S().clockReads; }

void Press(int scanCode) { S().held.insert(scanCode); }
void Release(int scanCode) { S().held.erase(scanCode); }
void SetKeys(std::set<int> held) { S().held = std::move(held); }
void ReleaseAll() { S().held.clear(); }

// Replaces any earlier script; if a hook is set, PumpMessages calls the hook and leaves the script
// untouched.
void Script(std::vector<Frame> frames) { S().script.assign(frames.begin(), frames.end()); }
void OnPump(std::function<void(int)> hook) { S().hook = std::move(hook); }
void CloseWindow() { S().closed = true; }

void SetStartResult(int result) { S().startResult = result; }
void FailFile(const std::string& fileName) { S().failing.insert(fileName); }
std::vector<std::string> FilesOpened() { return S().opened; }

const std::vector<std::string>& Calls() { return S().calls; }
const std::vector<Draw>& Draws() { return S().draws; }
const std::vector<Text>& Texts() { return S().texts; }
const std::vector<SoundPlay>& Plays() { return S().plays; }
const std::vector<int>& Sleeps() { return S().sleeps; }
const std::vector<Box>& Boxes() { return S().boxes; }
int Frames() { return S().frames; }

// Frame n holds the draws made after the n-th ClearDrawTarget and before the next one.
std::vector<Draw> DrawsInFrame(int frame) {
  std::vector<Draw> out;
  for (const Draw& d : S().draws)
    if (d.frame == frame) out.push_back(d);
  return out;
}

std::vector<Text> TextsInFrame(int frame) {
  std::vector<Text> out;
  for (const Text& t : S().texts)
    if (t.frame == frame) out.push_back(t);
  return out;
}

const Image& ImageOf(int handle) {
  auto it = S().images.find(handle);
  if (it == S().images.end()) throw std::out_of_range("no such image handle");
  return it->second;
}

// Returns an empty string for an unknown handle instead of throwing, unlike ImageOf.
std::string SoundFile(int handle) {
  auto it = S().sounds.find(handle);
  return it == S().sounds.end() ? std::string() : it->second;
}

// The clock, keys, script, failing files, handles and frame counter all stay, so frame numbers
// keep counting after a clear.
void ClearLogs() {
  State& s = S();
  s.calls.clear();
  s.draws.clear();
  s.texts.clear();
  s.plays.clear();
  s.sleeps.clear();
  s.boxes.clear();
  s.opened.clear();
}

bool Started() { return S().started; }
bool Ended() { return S().ended; }

}  // namespace fake

using fake::S;

int SetWindowTitle(const char* text) { return fake::Log("SetWindowTitle", text); }
int SetWindowIconResource(int id) { return fake::Log("SetWindowIconResource", id); }
int SetScreenMode(int w, int h, int bits, int rate) { return fake::Log("SetScreenMode", w, h, bits, rate); }
int ChangeWindowMode(int windowed) { return fake::Log("ChangeWindowMode", windowed); }
int SetCharEncoding(int codePage) { return fake::Log("SetCharEncoding", codePage); }
// started is true unless the set result is exactly -1; the caller still gets the set result back.
int StartKit() {
  fake::Log("StartKit");
  S().started = S().startResult != -1;
  return S().startResult;
}
int SetCursorShown(int shown) { return fake::Log("SetCursorShown", shown); }
int MoveCursorTo(int x, int y) { return fake::Log("MoveCursorTo", x, y); }
int SeedKitRandom(int seed) { return fake::Log("SeedKitRandom", seed); }
int SetDrawTarget(int target) { return fake::Log("SetDrawTarget", target); }
int SetDefaultFontFace(const char* face, int set) { return fake::Log("SetDefaultFontFace", face, set); }
int SetDefaultFontSize(int size) { return fake::Log("SetDefaultFontSize", size); }
int SetDefaultFontThickness(int t) { return fake::Log("SetDefaultFontThickness", t); }
int SetDefaultFontType(int type) { return fake::Log("SetDefaultFontType", type); }

// Each pump logs itself and takes the next pump index. A hook, if set, gets that index; otherwise
// the next scripted frame replaces the held keys and moves the clock. Nothing reopens a closed
// window until Reset, so every later pump returns -1.
int PumpMessages() {
  auto& s = S();
  fake::Log("PumpMessages");
  int index = s.pumps++;
  if (s.hook) {
    s.hook(index);
  } else if (!s.script.empty()) {
    fake::Frame f = s.script.front();
    s.script.pop_front();
    s.held = f.keys;
    s.now += f.advanceMs;
    if (f.closeWindow) s.closed = true;
  } else {
    s.closed = true;
  }
  return s.closed ? -1 : 0;
}

// The frame is counted before the log entry, so draws before any clear carry frame 0 and draws
// after the first clear carry frame 1.
int ClearDrawTarget() {
  ++S().frames;
  return fake::Log("ClearDrawTarget");
}
int PresentFrame() { return fake::Log("PresentFrame"); }
int EndKit() {
  S().ended = true;
  return fake::Log("EndKit");
}

int LoadImageFile(const char* fileName, int) {
  if (fake::Fails(fileName)) return -1;
  int h = S().nextImage++;
  S().images[h] = fake::Image{fileName, 0, 0, 0, 0, 0};
  return h;
}

// A cut from an unknown source returns -1 without using up a handle; a good cut keeps the sheet's
// file name and its own rectangle.
int CutSubImage(int x, int y, int w, int h, int source) {
  auto it = S().images.find(source);
  if (it == S().images.end()) return -1;
  int handle = S().nextImage++;
  S().images[handle] = fake::Image{it->second.file, source, x, y, w, h};
  return handle;
}

int DrawImageAt(int x, int y, int handle, int transparent) {
  S().draws.push_back({S().frames, handle, x, y, transparent, false, 1.0, 0.0});
  return 0;
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int, int) {
  S().draws.push_back({S().frames, handle, x, y, transparent, true, scale, angle});
  return 0;
}

unsigned int MakeColor(int r, int g, int b) {
  return (static_cast<unsigned>(r & 255) << 16) | (static_cast<unsigned>(g & 255) << 8) |
         static_cast<unsigned>(b & 255);
}

int DrawStringDefault(int x, int y, const char* text, unsigned int colour, unsigned int outline) {
  S().texts.push_back({S().frames, x, y, text, colour, outline});
  return 0;
}

int LoadSoundFile(const char* fileName, int, int) {
  if (fake::Fails(fileName)) return -1;
  int h = S().nextSound++;
  S().sounds[h] = fileName;
  // A new sound starts at volume 255 until SetSoundVolume changes it.
  S().volumes[h] = 255;
  return h;
}

int SetSoundVolume(int volume, int handle) {
  S().volumes[handle] = volume;
  return 0;
}

// The logged volume is the one in force now; operator[] inserts 0 for a handle that was never
// loaded or set.
int PlaySoundHandle(int handle, int background, int fromStart) {
  S().plays.push_back({S().frames, handle, S().volumes[handle], background, fromStart});
  return 0;
}

int IsKeyDown(int scanCode) { return S().held.count(scanCode) ? 1 : 0; }

// Every read is counted, which lets tests check how often the game consulted the clock.
int GetMilliseconds(int) {
  ++S().clockReads;
  return static_cast<int>(S().now & fake::kClockMask);
}

// The box is recorded and answered at once with 1, as if the first button were pressed.
int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  S().boxes.push_back({text, caption, type});
  return 1;
}

// Sleeping moves the fake clock forward by the same amount, so pacing code sees the time pass with
// no real wait.
void Sleep(DWORD ms) {
  S().sleeps.push_back(static_cast<int>(ms));
  S().now += ms;
}
