// The words of the game, read once from "words.txt": an answer to type and a text to show.
#pragma once

#include <cstddef>
#include <deque>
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

  std::size_t size() const { return records_.size(); }
  // Copies of all entries in order.
  std::vector<WordEntry> entries() const;
  void Swap(std::size_t i, std::size_t j);

 private:
  // Where an entry's line stands in bytes_: the answer, its first comma, the
  // display text. The answer holds no comma, so the split is found again on demand.
  struct Record {
    std::size_t begin;
    std::size_t end;
  };

  void EndLine(std::size_t start);
  WordEntry EntryAt(std::size_t index) const;

  // The lines of every entry back to back, so a long list costs little more than
  // its file; a deque grows without copying what it holds.
  std::string bytes_;
  std::deque<Record> records_;
};
