// Reading "words.txt" with the old text-mode rules: CR LF is a line end, a lone CR
// is text, Ctrl-Z ends the file. A UTF-8 signature opening the file is skipped;
// bytes are otherwise taken as they stand.
#include "game/word_list.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <system_error>

namespace {

constexpr const char* kWordFile = "words.txt";
constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kReadChunk = 16 * 1024;
constexpr char kSignature[] = "\xEF\xBB\xBF";  // UTF-8's byte order mark
constexpr std::size_t kSignatureSize = sizeof kSignature - 1;

// The error lines stay in Shift-JIS, as the game has always written them.
constexpr const char* kCannotOpen =  // ファイルを開けません。
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81\x42";
constexpr const char* kInvalidIndex =  // 無効なインデックスです。
    "\x96\xb3\x8c\xf8\x82\xc8\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4e\x83\x58\x82\xc5\x82\xb7\x81\x42";

bool CanOpen(std::ifstream& in) {
  // Only a regular file (links followed) is a word list: a directory opens as a
  // stream on Linux, a FIFO would keep the game waiting in the open for a
  // writer, and a device such as /dev/zero never ends.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(kWordFile, ec)) return false;
  in.open(kWordFile, std::ios::binary);
  return in.is_open();
}

void ReserveFor(std::string& bytes) {
  // A hint only: the file may change while it is read, and a huge one simply grows.
  std::error_code ec;
  const auto size = std::filesystem::file_size(kWordFile, ec);
  if (ec || size > bytes.max_size() - bytes.size()) return;
  try {
    bytes.reserve(bytes.size() + static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

int WordList::Load() {
  std::ifstream in;
  if (!CanOpen(in)) {
    std::cerr << kCannotOpen << kWordFile << std::endl;
    return -1;
  }
  ReserveFor(bytes_);

  std::size_t lineStart = bytes_.size();
  bool pendingCr = false;  // a CR is a line end only when LF follows
  std::string chunk(kReadChunk, '\0');
  bool ended = false;
  bool first = true;
  while (!ended && in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    std::size_t i = 0;
    // Editors that save "UTF-8 with signature" put EF BB BF first; left in, it
    // would make the first answer one that can never be typed. A read fills its
    // chunk unless the file ends, so a signature is whole in the first one.
    if (first && got >= kSignatureSize && std::memcmp(chunk.data(), kSignature, kSignatureSize) == 0)
      i = kSignatureSize;
    first = false;
    for (; i < got; ++i) {
      const char c = chunk[i];
      if (c == kCtrlZ) {
        ended = true;
        break;
      }
      if (pendingCr) {
        pendingCr = false;
        if (c == '\n') {
          EndLine(lineStart);
          lineStart = bytes_.size();
          continue;
        }
        bytes_.push_back('\r');
      }
      if (c == '\r') {
        pendingCr = true;
      } else if (c == '\n') {
        EndLine(lineStart);
        lineStart = bytes_.size();
      } else {
        bytes_.push_back(c);
      }
    }
  }
  if (pendingCr) bytes_.push_back('\r');
  if (bytes_.size() > lineStart) EndLine(lineStart);  // the last line needs no line end
  return 0;
}

void WordList::EndLine(std::size_t start) {
  const std::size_t comma = bytes_.find(',', start);
  if (comma == std::string::npos || comma + 1 == bytes_.size()) {
    bytes_.resize(start);  // a skipped line leaves nothing behind
    return;
  }
  records_.push_back({start, bytes_.size()});
}

WordEntry WordList::EntryAt(std::size_t index) const {
  const Record& r = records_[index];
  const std::size_t comma = bytes_.find(',', r.begin);
  return {bytes_.substr(r.begin, comma - r.begin), bytes_.substr(comma + 1, r.end - comma - 1)};
}

WordEntry WordList::At(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= records_.size()) {
    std::cerr << kInvalidIndex << std::endl;
    return {"ERR", "ERR"};
  }
  return EntryAt(static_cast<std::size_t>(index));
}

std::vector<WordEntry> WordList::entries() const {
  std::vector<WordEntry> out;
  out.reserve(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) out.push_back(EntryAt(i));
  return out;
}

void WordList::Swap(std::size_t i, std::size_t j) { std::swap(records_[i], records_[j]); }
