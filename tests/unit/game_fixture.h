// Shared ground for the game's unit tests: a clean fake kit and process state, a
// private working directory with the files a test asks for, and a game driven
// one frame at a time.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/game_main.h"
#include "game/keys.h"
#include "game/resources.h"
#include "kit/fake/fake_kit.h"
#include "kit/kit.h"
#include "kit/win.h"

namespace test {

// Scan codes of the letters, for readable scripts.
inline int Letter(char c) {
  static const int codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  return codes[c - 'a'];
}

// The line the word list writes for an index outside it, in its Shift-JIS bytes.
inline const std::string kInvalidIndexLine =
    "\x96\xb3\x8c\xf8\x82\xc8\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58\x82\xc5\x82\xb7\x81\x42\n";

inline void ResetProcessState() {
  fake::Reset();
  spriteTable.fill(0);
  backgroundImage = 0;
  soundList.clear();
  lastFrameEnd = 0;
  fallAngle = 0;
}

// A fresh directory to run in; the old working directory comes back afterwards.
class WorkDir {
 public:
  WorkDir() : old_(std::filesystem::current_path()) {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("kanatobi-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~WorkDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

// The kit's notion of "the same clock reading" for assertions on stored times.
inline int Reading() { return static_cast<int>(fake::Now() & 0x7FFFFFFF); }

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    fake::SetNow(10000);
  }

  // A loaded game over the given word list, as Run leaves it before its first frame.
  void Load(const std::string& words = "alpha,A\nbeta,B\ngamma,C\n") {
    dir.Write("words.txt", words);
    game.LoadResources();
    game.seedSource = [] { return 1u; };
    game.state = StateTitle;
  }

  // One frame as the main loop runs it: keys held and clock moved, then the screen.
  void Frame(std::set<int> keys = {}, int advanceMs = 16) {
    fake::SetKeys(std::move(keys));
    fake::Advance(advanceMs);
    ClearDrawTarget();
    switch (game.state) {
      case StateTitle: game.UpdateTitle(); break;
      case StatePlay: game.UpdatePlay(); break;
      case StateGoal: game.UpdateGoal(); break;
      case StateFall: game.UpdateFall(); break;
      case StateOption: game.UpdateOption(); break;
      default: break;
    }
    PresentFrame();
  }

  // Starts a race from the title with S, then lets S go.
  void StartRace() {
    Frame({kKeyS});
    ASSERT_EQ(game.state, StatePlay);
  }

  // Types a word, one key a frame with every key released in between.
  void Type(const std::string& word) {
    for (char c : word) {
      Frame({Letter(c)}, 1);
      Frame({}, 1);
    }
  }
  void Enter() {
    Frame({kKeyEnter}, 1);
    Frame({}, 1);
  }

  int Sound(int index) const { return soundList.at(static_cast<std::size_t>(index)); }
  std::vector<int> SoundsPlayed() const {
    std::vector<int> out;
    for (const auto& p : fake::Plays()) out.push_back(p.handle);
    return out;
  }
  // The spriteTable entry a handle stands for, -1 when it is none of them.
  static int SpriteOf(int handle) {
    for (int i = 0; i < kSprites; ++i)
      if (spriteTable[i] == handle) return i;
    return -1;
  }
  static std::vector<std::string> TextBytes(int frame) {
    std::vector<std::string> out;
    for (const auto& t : fake::TextsInFrame(frame)) out.push_back(t.bytes);
    return out;
  }

  WorkDir dir;
  CGameMain game;
};

}  // namespace test
