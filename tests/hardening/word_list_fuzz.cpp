// Fuzz target for the word-list reader: any bytes as "words.txt", read by
// WordList::Load and held against a plain reference reading of the same bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/word_list.h"

namespace {

// The reading rules stated as simply as they can be: drop a UTF-8 signature that
// opens the file, stop at Ctrl-Z, CR LF is LF, cut at LF (a last line needs none),
// split at the first comma, skip lines without one or with nothing after it.
std::vector<WordEntry> ReferenceRead(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  if (auto z = bytes.find('\x1a'); z != std::string::npos) bytes.resize(z);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(bytes[i]);
  }
  std::vector<WordEntry> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const std::size_t comma = line.find(',');
    if (comma != std::string::npos && comma + 1 < line.size())
      out.push_back({line.substr(0, comma), line.substr(comma + 1)});
    start = end + 1;
  }
  return out;
}

[[noreturn]] void Fail(const char* what, std::size_t index) {
  std::fprintf(stderr, "word list: %s (entry %zu)\n", what, index);
  std::abort();
}

// In memory where there is a /dev/shm: a file a run is the fuzzer's main cost.
char scratch[] = "/dev/shm/kanatobi-fuzz-XXXXXX";

void RemoveScratchDirectory() {
  std::remove((std::string(scratch) + "/words.txt").c_str());
  rmdir(scratch);
}

// Every input is written to a private directory of this process and read there.
const std::string& ScratchDirectory() {
  static const std::string dir = [] {
    if (!mkdtemp(scratch)) {
      std::memcpy(scratch, "/tmp/kanatobi-fuzz-XXXXXX", sizeof "/tmp/kanatobi-fuzz-XXXXXX");
      if (!mkdtemp(scratch)) {
        std::perror("word list fuzz: scratch directory");
        std::abort();
      }
    }
    std::atexit(RemoveScratchDirectory);
    return std::string(scratch);
  }();
  return dir;
}

// The reader takes "words.txt" of the working directory; the fuzzer's own relative
// paths (corpus, artifacts) need the old one back straight after.
int LoadInScratch(WordList& list) {
  const int back = open(".", O_RDONLY | O_DIRECTORY);
  if (back < 0 || chdir(ScratchDirectory().c_str()) != 0) std::abort();
  const int result = list.Load();
  if (fchdir(back) != 0) std::abort();
  close(back);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::FILE* f = std::fopen((ScratchDirectory() + "/words.txt").c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(bytes.data(), 1, size, f) != size) std::abort();
    std::fclose(f);
  }

  WordList list;
  if (LoadInScratch(list) != 0) Fail("a readable file did not load", 0);
  const std::vector<WordEntry>& got = list.entries();
  for (std::size_t i = 0; i < got.size(); ++i) {
    const WordEntry& e = got[i];
    for (const std::string* text : {&e.answer, &e.displayText}) {
      if (text->find('\n') != std::string::npos) Fail("line feed in a text", i);
      if (text->find('\x1a') != std::string::npos) Fail("Ctrl-Z in a text", i);
    }
    if (e.answer.find(',') != std::string::npos) Fail("comma in an answer", i);
    if (e.displayText.empty()) Fail("empty display text", i);
  }
  const std::vector<WordEntry> want = ReferenceRead(bytes);
  if (got.size() != want.size()) Fail("entry count differs from the reference reading", got.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i].answer != want[i].answer) Fail("answer differs from the reference reading", i);
    if (got[i].displayText != want[i].displayText) Fail("display text differs from the reference reading", i);
  }
  // Loading appends: a second load of the same file doubles the list, in order.
  if (LoadInScratch(list) != 0 || list.size() != 2 * want.size())
    Fail("a second load did not append", list.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    if (list.entries()[want.size() + i].answer != want[i].answer) Fail("second load out of order", i);
  return 0;
}
