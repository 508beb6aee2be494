// Reading "words.txt" with the old text-mode rules: CR LF is a line end, a lone CR
// is text, Ctrl-Z ends the file. Bytes are otherwise taken as they stand.
#include "game/word_list.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace {

constexpr const char* kWordFile = "words.txt";
constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kReadChunk = 64 * 1024;

// The error lines stay in Shift-JIS, as the game has always written them.
constexpr const char* kCannotOpen =  // ファイルを開けません。
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81\x42";
constexpr const char* kInvalidIndex =  // 無効なインデックスです。
    "\x96\xb3\x8c\xf8\x82\xc8\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58\x82\xc5\x82\xb7\x81\x42";

bool CanOpen(std::ifstream& in) {
  // A directory opens as a stream on Linux but is no word list.
  std::error_code ec;
  if (std::filesystem::is_directory(kWordFile, ec)) return false;
  in.open(kWordFile, std::ios::binary);
  return in.is_open();
}

}  // namespace

int WordList::Load() {
  std::ifstream in;
  if (!CanOpen(in)) {
    std::cerr << kCannotOpen << kWordFile << std::endl;
    return -1;
  }

  std::string line;
  bool pendingCr = false;  // a CR is a line end only when LF follows
  std::string chunk(kReadChunk, '\0');
  bool ended = false;
  while (!ended && in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    for (std::size_t i = 0; i < got; ++i) {
      const char c = chunk[i];
      if (c == kCtrlZ) {
        ended = true;
        break;
      }
      if (pendingCr) {
        pendingCr = false;
        if (c == '\n') {
          TakeLine(line);
          line.clear();
          continue;
        }
        line.push_back('\r');
      }
      if (c == '\r') {
        pendingCr = true;
      } else if (c == '\n') {
        TakeLine(line);
        line.clear();
      } else {
        line.push_back(c);
      }
    }
  }
  if (pendingCr) line.push_back('\r');
  if (!line.empty()) TakeLine(line);  // the last line needs no line end
  return 0;
}

void WordList::TakeLine(const std::string& line) {
  const std::size_t comma = line.find(',');
  if (comma == std::string::npos || comma + 1 == line.size()) return;
  entries_.push_back({line.substr(0, comma), line.substr(comma + 1)});
}

WordEntry WordList::At(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
    std::cerr << kInvalidIndex << std::endl;
    return {"ERR", "ERR"};
  }
  return entries_[static_cast<std::size_t>(index)];
}

void WordList::Swap(std::size_t i, std::size_t j) { std::swap(entries_[i], entries_[j]); }
