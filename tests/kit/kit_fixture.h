// Shared helpers of the real kit's tests: a started kit, the back screen's pixels,
// small PNGs made on the spot, and the X server seen from the outside.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Xlib's macros (None, Bool, Status) clash with GoogleTest: only the tests that
// talk to the X server include it, after this header.
struct _XDisplay;

namespace kit_test {

using XDisplay = _XDisplay;
using XWindow = unsigned long;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
bool Near(const Rgb& a, const Rgb& b, int tolerance);

// The back screen of this frame, read before it is presented.
class Screenshot {
 public:
  Screenshot();
  Rgb At(int x, int y) const;
  int width = 0, height = 0;

 private:
  std::vector<std::uint32_t> pixels_;
};

struct Rgba {
  int r, g, b, a;
};
// Writes a PNG of width x height pixels, colour(x, y) each, into the working
// directory; without `alpha` the file has no alpha channel at all.
void WritePng(const std::string& name, int width, int height, Rgba (*colour)(int x, int y), bool alpha = true);
void WriteBytes(const std::string& name, const std::string& bytes);
std::string ReadFile(const std::string& name);
// The lines of the working directory's Log.txt, without their time stamps.
std::vector<std::string> LogLines();
// How many lines of Log.txt hold `part`.
int LogLinesWith(const std::string& part);

// Every test starts in a fresh working directory (Log.txt lands there) with the
// kit not started and in its initial character code.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A started kit with the game's settings: 800 x 500, windowed, UTF-8.
class StartedKit : public KitTest {
 protected:
  void SetUp() override;
};

// A connection of our own to the test's X server.
class XClient {
 public:
  XClient();
  ~XClient();
  XDisplay* display() const { return display_; }
  XWindow GameWindow() const;  // the kit's window
  // Gives the kit's window the keyboard focus and pumps until SDL has seen it.
  bool FocusGameWindow();
  void Key(unsigned long keysym, bool down);
  std::string Property(XWindow window, const char* name);  // a UTF8_STRING or STRING property
  Rgb WindowPixel(XWindow window, int x, int y);            // what the X server shows there

 private:
  XDisplay* display_;
};

void PumpMessagesForTest();  // one PumpMessages and a 5 ms pause

// Pumps the kit's messages until done() holds or two seconds pass.
template <typename F>
bool PumpUntil(F done) {
  for (int i = 0; i < 400; ++i) {
    if (done()) return true;
    PumpMessagesForTest();
  }
  return done();
}

}  // namespace kit_test
