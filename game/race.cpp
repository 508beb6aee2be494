// Starting a race and stepping through its words.
#include "game/race.h"

#include <cstdint>

#include "game/game_main.h"

void ShuffleWords(WordList& words, std::mt19937& engine) {
  const std::size_t n = words.size();
  for (std::size_t i = 1; i < n; ++i) {
    const std::uint64_t m = i + 1;
    const std::uint64_t limit = m * ((std::uint64_t{1} << 32) / m);
    std::uint64_t r = engine();
    while (r >= limit) r = engine();
    const std::size_t j = static_cast<std::size_t>(r % m);
    if (j != i) words.Swap(i, j);
  }
}

void CGameMain::ResetRace() {
  course->Reset();
  ResetRunner(*runner);
  wordIndex = 0;
  // A fresh engine every race: nothing of one race's draws carries into the next.
  std::mt19937 engine(seedSource());
  ShuffleWords(*wordList, engine);
  NextWord();
}

void CGameMain::NextWord() {
  answer = wordList->At(wordIndex).answer;
  displayText = wordList->At(wordIndex).displayText;
  entry.clear();
  ++wordIndex;
  if (static_cast<std::size_t>(wordIndex) >= wordList->size()) wordIndex = 0;
}
