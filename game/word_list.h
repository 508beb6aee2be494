// The words of the game, read once from "words.txt": an answer to type and a text to show.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct WordEntry {
  std::string answer;       // bytes before the line's first comma
  std::string displayText;  // every byte after it, later commas included
};

class WordList {
 public:
  // Appends the usable lines of "words.txt" in the working directory. 0 once the
  // file was opened, whatever it held; -1 (after an error line) when it cannot be.
  int Load();
  // A copy of the entry at `index`; outside the list, an error line and "ERR"/"ERR".
  WordEntry At(int index) const;

  std::size_t size() const { return entries_.size(); }
  const std::vector<WordEntry>& entries() const { return entries_; }
  void Swap(std::size_t i, std::size_t j);

 private:
  void TakeLine(const std::string& line);

  std::vector<WordEntry> entries_;
};
