// The one game object: its screens, and everything a race needs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/course.h"
#include "game/game_frame.h"
#include "game/runner.h"
#include "game/word_list.h"

// The level held in CGameMain::level; any other value plays as LevelEasy.
constexpr int LevelEasy = 0;
constexpr int LevelNormal = 1;
constexpr int LevelHard = 2;

class CGameMain final : public CGameFrame {
 public:
  CGameMain();
  ~CGameMain() = default;

  void LoadResources() override;
  void SaveData() override {}
  void Initialize() override {}
  void ResetRace() override;
  void UpdateTitle() override;
  void UpdatePlay() override;
  void UpdateGoal() override;
  void UpdateFall() override;
  void UpdateOption() override;

  void NextWord();
  void HandlePlayKeys();

  std::unique_ptr<Course> course;
  std::unique_ptr<Runner> runner;
  std::unique_ptr<WordList> wordList;
  std::string answer;
  std::string displayText;
  int wordIndex = 0;  // the entry NextWord takes next
  std::string entry;
  bool keyLatch = false;  // set by a taken key; cleared once the play keys are all up
  int level = LevelEasy;

  // Where each race start takes the seed of its shuffle; the platform's random
  // device unless a test sets its own.
  std::function<std::uint32_t()> seedSource;

 private:
  // The runner standing or running: its current picture, top-left at its place.
  void DrawRunner() const;
  void ReturnToTitle();
};

// The falling runner's turn in degrees; every fall starts where the last one ended.
extern int fallAngle;
