// Bad files in the working directory: a missing or unreadable file ends the program
// with the load-failure box; a word list without a usable line, or a sprite sheet too
// small for its cuts, does not.
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "e2e_fixture.h"

namespace e2e {
namespace {

// ファイルを開けません。 in Shift-JIS, then the file's name: the game's own error line.
const std::string kCannotOpenWords =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81\x42"
    "words.txt\n";
// 無効なインデックスです。 in Shift-JIS: one line for every look-up in an empty list.
const std::string kInvalidIndex =
    "\x96\xb3\x8c\xf8\x82\xc8\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58\x82\xc5\x82\xb7\x81\x42\n";

// A named pipe in place of a data file: whoever opens it to read waits for a writer.
void MakeFifo(const Game& g, const std::string& name) {
  g.Remove(name);
  ASSERT_EQ(mkfifo((g.dir() / name).c_str(), 0644), 0) << name;
}

// A data file that is a link to something else, /dev/zero (a file that never ends) say.
void LinkTo(const Game& g, const std::string& name, const std::string& target) {
  g.Remove(name);
  std::filesystem::create_symlink(target, g.dir() / name);
}

// A 1 KB BMP whose header claims 30000 x 30000 pixels of 24 bits: a picture
// loader that trusts it asks for 2.7 GB before it finds the pixels missing.
std::string HugeBmpHeader() {
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  const std::uint32_t side = 30000;
  std::string bmp = "BM" + le(side * side * 3 + 54, 4) + le(0, 4) + le(54, 4);
  bmp += le(40, 4) + le(side, 4) + le(side, 4) + le(1, 2) + le(24, 2) + le(0, 4) + le(0, 4) + le(2835, 4) +
         le(2835, 4) + le(0, 4) + le(0, 4);
  bmp.resize(1024, '\0');
  return bmp;
}

// A valid black grey-scale PNG written row by row: a 16384-pixel square costs
// one row of memory here and about 260 KB on disk.
void WriteGreyPng(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr) << file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  ASSERT_NE(info, nullptr);
  std::vector<png_byte> row(width, 0);  // before the jump point, which must not leave its scope
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    FAIL() << "libpng could not write " << file;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE,
                 PNG_FILTER_NONE);  // zeros need no filter, and trying them is slow
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  ASSERT_EQ(std::fclose(out), 0);
}

// Resident memory of a running process, from /proc.
std::size_t ResidentBytes(pid_t pid) {
  std::FILE* statm = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r");
  if (!statm) return 0;
  unsigned long size = 0, resident = 0;
  const int got = std::fscanf(statm, "%lu %lu", &size, &resident);
  std::fclose(statm);
  return got == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The game loads in well under this, sanitizers and all. A file that never ends,
// or a picture that decodes into gigabytes, would fill the machine long before
// the box's deadline: the wait gives up once the program holds more.
constexpr std::size_t kMoreThanLoadingTakes = std::size_t{1} << 30;

// Waits for the load-failure box; 0, and why in `gaveUp`, when it does not come.
XWindow WaitForBox(XClient& x, Game& game, Ms timeout, std::string& gaveUp) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    // SDL's box carries its caption in _NET_WM_NAME (UTF-8), where xdotool cannot find it.
    if (const XWindow box = x.WaitForWindow("MESSAGE", Ms(100))) return box;
    if (!game.Running()) {
      gaveUp = "the program ended without a box";
      return 0;
    }
    if (const std::size_t held = ResidentBytes(game.pid()); held > kMoreThanLoadingTakes) {
      gaveUp = "the program grew to " + std::to_string(held >> 20) + " MB before any box";
      return 0;
    }
  }
  gaveUp = "no box within " + std::to_string(timeout.count()) + " ms";
  return 0;
}

struct LoadFailure {
  const char* name;
  std::function<void(const Game&)> spoil;
  std::string stderrBytes;  // all the program writes to its standard error stream
  const char* logMentions;  // what Log.txt says of the failed file, or "" when the game itself says it
};

void PrintTo(const LoadFailure& c, std::ostream* out) { *out << c.name; }

class BadFile : public E2eTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(BadFile, ShowsTheLoadFailureBoxAndEndsWhenItIsClosed) {
  const LoadFailure& c = GetParam();
  c.spoil(game);
  if (HasFatalFailure()) return;
  game.Start({{"LSAN_OPTIONS", LeakOptions(true)}});
  std::string gaveUp;
  const XWindow box = WaitForBox(x, game, Ms(15000), gaveUp);
  ASSERT_NE(box, 0u) << gaveUp << "; stderr: " << game.Stderr() << "\nLog.txt:\n" << game.Log();
  Keep(x.Shot(box), "box");
  EXPECT_TRUE(game.Running()) << "the program did not wait for the box";
  EXPECT_EQ(game.Stderr(), c.stderrBytes);
  if (*c.logMentions) {
    EXPECT_NE(game.Log().find(c.logMentions), std::string::npos) << game.Log();
  }

  ASSERT_TRUE(x.Focus(box));
  x.Press({key::kReturn});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitLoadFailed) << "closing the box did not end the program";
  EXPECT_EQ(game.Stderr(), c.stderrBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    ::testing::Values(
        LoadFailure{"NoWordList", [](const Game& g) { g.Remove("words.txt"); }, kCannotOpenWords, ""},
        LoadFailure{"JunkSpriteSheet", [](const Game& g) { g.Write("pattern.png", "this is no picture\n"); },
                    "", "pattern.png"},
        LoadFailure{
            "TruncatedBackground",
            [](const Game& g) { g.Write("back2.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)); },
            "", "back2.png"},
        LoadFailure{"NoClearSound", [](const Game& g) { g.Remove("sound_clear.mp3"); }, "",
                    "sound_clear.mp3"},
        // Nothing that is not a regular file once links are followed is read, nor even waited on.
        LoadFailure{"FifoWordList", [](const Game& g) { MakeFifo(g, "words.txt"); }, kCannotOpenWords, ""},
        LoadFailure{"FifoSpriteSheet", [](const Game& g) { MakeFifo(g, "pattern.png"); }, "",
                    "image pattern.png: not a regular file"},
        LoadFailure{"FifoKeySound", [](const Game& g) { MakeFifo(g, "sound_keyin.mp3"); }, "",
                    "sound sound_keyin.mp3: not a regular file"},
        LoadFailure{"WordListLinkedToDevZero", [](const Game& g) { LinkTo(g, "words.txt", "/dev/zero"); },
                    kCannotOpenWords, ""},
        LoadFailure{"FallSoundLinkedToDevZero",
                    [](const Game& g) { LinkTo(g, "sound_fall.mp3", "/dev/zero"); }, "",
                    "sound sound_fall.mp3: not a regular file"},
        // Pictures are PNGs of at most 4096 a side, and are known to be before they decode.
        LoadFailure{"HugeBmpAsBackground", [](const Game& g) { g.Write("back2.png", HugeBmpHeader()); }, "",
                    "image back2.png: not a PNG picture"},
        LoadFailure{"HugePngAsBackground",
                    [](const Game& g) { WriteGreyPng(g.dir() / "back2.png", 16384, 16384); }, "",
                    "image back2.png: too large (16384 x 16384"}),
    [](const ::testing::TestParamInfo<LoadFailure>& p) { return std::string(p.param.name); });

using SmallSheet = E2eTest;

TEST_F(SmallSheet, GivesATitleWithoutRunnerOrFloorAndTheLogNamesEveryFailedCut) {
  Picture small(10, 10);
  for (int py = 0; py < 10; ++py)
    for (int px = 0; px < 10; ++px) small.Set(px, py, Rgb{200, 40, 160});
  ASSERT_TRUE(small.Save(game.dir() / "pattern.png"));
  game.Start();
  const XWindow window = x.WaitForWindow(kWindowTitle, Ms(15000));
  ASSERT_NE(window, 0u) << "no game window; stderr: " << game.Stderr() << "\nLog.txt:\n" << game.Log();
  ASSERT_TRUE(x.Focus(window));
  // No load failure: the title comes, its texts on the bare background, with
  // nothing where the floor and the runner stand.
  const std::vector<Rect> texts{text::kTitle, text::kLevelLine, text::kStart};
  const auto title = x.WaitForShot(
      window,
      [&](const Picture& p) {
        return WhitePixels(p, text::kTitle) > 100 && WhitePixels(p, text::kStart) > 100 &&
               Compare(p, scenes.Background(), kTolerance, texts).count == 0;
      },
      Ms(10000));
  ASSERT_TRUE(title) << Compare(x.Shot(window), scenes.Background(), kTolerance, texts).Describe();
  Keep(*title, "small_sheet");
  std::this_thread::sleep_for(Ms(500));  // thirty frames more, which cut nothing
  x.Press({key::kEscape});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitNormal);
  EXPECT_EQ(game.Stderr(), "");

  // Each of the game's cuts, once: six runner frames along the top, then the
  // tiles of 32 x 32 from y = 64 on, nine a row, twenty in all.
  EXPECT_EQ(game.LogLinesWith(": outside its 10 x 10"), 26) << game.Log();
  for (int frame = 0; frame < 6; ++frame)
    EXPECT_EQ(game.LogLinesWith("image cut 48 x 64 at " + std::to_string(48 * frame) + ", 0 of image "), 1)
        << "runner frame " << frame << "\n"
        << game.Log();
  for (int tile = 0; tile < 20; ++tile) {
    const std::string at = std::to_string(32 * (tile % 9)) + ", " + std::to_string(64 + 32 * (tile / 9));
    EXPECT_EQ(game.LogLinesWith("image cut 32 x 32 at " + at + " of image "), 1) << "tile " << tile << "\n"
                                                                                 << game.Log();
  }
}

using WordList = E2eTest;

TEST_F(WordList, WithoutAUsableLineEachWordCostsTwoErrorLinesAndTheRaceGoesOn) {
  game.Write("words.txt", "no comma here\n\n,\nabc,\n");
  const XWindow window = StartToTitle();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(game.Stderr(), "") << "an empty list is no load failure";

  x.Press({key::Letter('s')});
  // The word shown is ERR, and a wrong answer takes no new word.
  const auto play = x.WaitForShot(
      window, [&](const Picture& p) { return PlayShows(p); }, Ms(5000));
  ASSERT_TRUE(play) << "no play screen";
  Keep(*play, "err_word");
  x.Type("err");
  x.Press({key::kReturn});
  std::this_thread::sleep_for(Ms(200));
  EXPECT_TRUE(game.Running());
  EXPECT_TRUE(PlayShows(x.Shot(window))) << "the race did not go on";
  EXPECT_EQ(game.Stderr(), kInvalidIndex + kInvalidIndex);

  x.Press({key::kEscape});
  EXPECT_EQ(game.WaitForExit(Ms(5000)), kExitNormal);
  EXPECT_EQ(game.Stderr(), kInvalidIndex + kInvalidIndex);
}

}  // namespace
}  // namespace e2e
