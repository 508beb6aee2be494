// Reading "words.txt": the old text-mode rules, the split at the first comma, and
// the error lines in their own bytes.
#include "game/word_list.h"

#include <filesystem>

#include "game_fixture.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The exact bytes written to standard error when the file cannot be opened: a fixed message, then
// the file name and a line end, compared byte for byte.
const std::string kCannotOpenLine =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81\x42"
    "words.txt\n";

// Flattens the entries into pairs in list order, so one comparison checks the count, the order and
// each field's bytes.
Entries Read(const WordList& list) {
  Entries out;
  for (const auto& e : list.entries()) out.emplace_back(e.answer, e.displayText);
  return out;
}

// The name becomes the case's test name through the lambda at the end of the instantiation.
struct Case {
  const char* name;
  std::string file;
  Entries expected;
};

class WordListFiles : public ::testing::TestWithParam<Case> {};

// Every case must load with 0 and write nothing to standard error. Only the entries differ from
// case to case.
TEST_P(WordListFiles, GiveTheirEntries) {
  test::WorkDir dir;
  dir.Write("words.txt", GetParam().file);
  WordList list;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(list.Load(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Read(list), GetParam().expected);
}

using std::string_literals::operator""s;

// Only a CR directly before an LF is dropped, so "\r\r\n" leaves one CR, and a lone CR is text.
// Bytes from 0x1A on are ignored, so "a\x1a,b" ends before its comma and gives nothing. EF BB BF
// is skipped only at byte 0. A line becomes an entry only if it has a comma and text after it:
// ",text" keeps an empty answer, while "," and "only," are dropped. The s suffix keeps the
// embedded zero bytes, which a plain literal would end the string at.
INSTANTIATE_TEST_SUITE_P(
    Bytes, WordListFiles,
    ::testing::Values(
        Case{"Empty", "", {}}, Case{"OnlyLineEnds", "\n\r\n\n", {}},
        Case{"LineFeeds", "inu,いぬ\nneko,ねこ\n", {{"inu", "いぬ"}, {"neko", "ねこ"}}},
        Case{"CrLf", "inu,いぬ\r\nneko,ねこ\r\n", {{"inu", "いぬ"}, {"neko", "ねこ"}}},
        Case{"LastLineWithoutLineEnd", "inu,いぬ\nneko,ねこ", {{"inu", "いぬ"}, {"neko", "ねこ"}}},
        Case{"TwoCarriageReturnsKeepOne", "inu,いぬ\r\r\n", {{"inu", "いぬ\r"}}},
        Case{"LoneCarriageReturnsAreText", "a,b\rc,d\re", {{"a", "b\rc,d\re"}}},
        Case{"CarriageReturnAtTheEnd", "a,b\r", {{"a", "b\r"}}},
        Case{"CtrlZEndsTheFile",
             "a,b\ncd,e\x1a"
             "f\ng,h\n",
             {{"a", "b"}, {"cd", "e"}}},
        Case{"CtrlZAfterCarriageReturn", "a,b\r\x1a\n", {{"a", "b\r"}}},
        Case{"SignatureAtTheStartIsSkipped", "\xef\xbb\xbf" "abc,あ\n", {{"abc", "あ"}}},
        Case{"SignatureBeforeACommaLeavesAnEmptyAnswer", "\xef\xbb\xbf,x\n", {{"", "x"}}},
        Case{"SignatureLineWithoutCommaIsSkipped", "\xef\xbb\xbfhello\na,b\n", {{"a", "b"}}},
        Case{"OnlyASignature", "\xef\xbb\xbf", {}},
        Case{"SignatureAfterTheStartIsText", "a,b\n\xef\xbb\xbf" "c,d\n", {{"a", "b"}, {"\xef\xbb\xbf" "c", "d"}}},
        Case{"SecondSignatureIsText", "\xef\xbb\xbf\xef\xbb\xbf" "c,d", {{"\xef\xbb\xbf" "c", "d"}}},
        Case{"HalfASignatureIsText", "\xef\xbb,x\n", {{"\xef\xbb", "x"}}},
        Case{"CtrlZInsideTheFirstThreeBytes", "a\x1a,b\n", {}},
        Case{"SkippedLines", "\nnocomma\n,\nonly,\na,b\n", {{"a", "b"}}},
        Case{"LeadingCommaGivesAnEmptyAnswer", ",text\n", {{"", "text"}}},
        Case{"LaterCommasBelongToTheDisplayText", "a,b,c,d\n", {{"a", "b,c,d"}}},
        Case{"TwoCommasAtTheEnd", "a,,\n", {{"a", ","}}},
        Case{"BlanksStay", " a , b \t\n", {{" a ", " b \t"}}},
        Case{"RepeatedLinesRepeat", "a,b\na,b\n", {{"a", "b"}, {"a", "b"}}},
        Case{"ZeroBytesAreText", "a\0b,c\0d\n"s, {{"a\0b"s, "c\0d"s}}}),
    [](const auto& param) { return std::string(param.param.name); });

// With no file, Load returns -1, writes the line once and adds nothing.
TEST(WordList, AMissingFileWritesItsLineAndLeavesTheListEmpty) {
  test::WorkDir dir;
  WordList list;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(list.Load(), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), kCannotOpenLine);
  EXPECT_EQ(list.size(), 0u);
}

// A directory at that path fails in the same way, with the same line.
TEST(WordList, ADirectoryNamedWordsTxtCannotBeOpened) {
  test::WorkDir dir;
  std::filesystem::create_directory("words.txt");
  WordList list;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(list.Load(), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), kCannotOpenLine);
}

// 20000 CRLF lines of about 15 bytes each make a file of about 300 KB, far longer than any
// boundary probed below. The spot checks cover both ends and points in between.
TEST(WordList, ALongFileKeepsLinesAcrossReadChunks) {
  test::WorkDir dir;
  std::string file;
  for (int i = 0; i < 20000; ++i) file += "w" + std::to_string(i) + ",x" + std::to_string(i) + "\r\n";
  dir.Write("words.txt", file);
  WordList list;
  ASSERT_EQ(list.Load(), 0);
  ASSERT_EQ(list.size(), 20000u);
  for (int i : {0, 4095, 4096, 12345, 19999}) {
    EXPECT_EQ(list.At(i).answer, "w" + std::to_string(i));
    EXPECT_EQ(list.At(i).displayText, "x" + std::to_string(i));
  }
}

// "a," is two bytes and the filler is boundary - 3, so the CR lands on byte boundary - 1 and the
// LF on byte boundary. For 4096, the filler is 4093, the CR is at 4095 and the LF is at 4096. Both
// lines must still come out whole.
TEST(WordList, ACrLfSplitAcrossAReadBoundaryIsOneLineEnd) {
  test::WorkDir dir;
  for (std::size_t boundary : {4096u, 8192u, 16384u, 32768u, 65536u}) {
    const std::string filler(boundary - 3, 'x');  // the CR is the last byte before the boundary
    dir.Write("words.txt", "a," + filler + "\r\nb,c\r\n");
    WordList list;
    ASSERT_EQ(list.Load(), 0);
    EXPECT_EQ(Read(list), (Entries{{"a", filler}, {"b", "c"}})) << boundary;
  }
}

// The second Load adds to what the first one left, and the comma-less "skip" adds nothing. Swap
// then exchanges the entries at indices 0 and 1.
TEST(WordList, ASecondLoadAppendsAfterTheFirst) {
  test::WorkDir dir;
  dir.Write("words.txt", "a,b\nskip\n");
  WordList list;
  ASSERT_EQ(list.Load(), 0);
  dir.Write("words.txt", "c,d,e\n");
  ASSERT_EQ(list.Load(), 0);
  EXPECT_EQ(Read(list), (Entries{{"a", "b"}, {"c", "d,e"}}));
  list.Swap(0, 1);
  EXPECT_EQ(Read(list), (Entries{{"c", "d,e"}, {"a", "b"}}));
}

// Indices -1, 2 (the size) and 1000 each write exactly one line and give an entry whose two fields
// are both "ERR". A valid index afterwards writes nothing.
TEST(WordList, AtOutsideTheListWritesOneLineAndYieldsErr) {
  test::WorkDir dir;
  dir.Write("words.txt", "a,b\nc,d\n");
  WordList list;
  ASSERT_EQ(list.Load(), 0);
  for (int index : {-1, 2, 1000}) {
    ::testing::internal::CaptureStderr();
    const WordEntry e = list.At(index);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), test::kInvalidIndexLine) << index;
    EXPECT_EQ(e.answer, "ERR");
    EXPECT_EQ(e.displayText, "ERR");
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(list.At(1).answer, "c");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// On an empty list even index 0 is out of range.
TEST(WordList, AtOnAnEmptyListIsAnError) {
  WordList list;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(list.At(0).answer, "ERR");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), test::kInvalidIndexLine);
}

// At returns its own entry, so changing it leaves the list's entry as it was.
TEST(WordList, AtHandsOutACopy) {
  test::WorkDir dir;
  dir.Write("words.txt", "a,b\n");
  WordList list;
  ASSERT_EQ(list.Load(), 0);
  WordEntry e = list.At(0);
  e.answer = "changed";
  EXPECT_EQ(list.At(0).answer, "a");
}

}  // namespace
