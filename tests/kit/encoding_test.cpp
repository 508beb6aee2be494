// The kit's character codes: Shift-JIS (CP932) and UTF-8 in, valid UTF-8 out.
#include <gtest/gtest.h>

#include "kit/sdl/encoding.h"

namespace {

// One conversion case: its name becomes the test's name, codePage is the page passed to
// ConvertToUtf8, and out is the exact UTF-8 expected for the bytes in.
struct Case {
  const char* name;
  int codePage;
  std::string in;
  std::string out;
};

// GoogleTest prints a failing parameter through PrintTo, so a failure shows the case's name rather
// than its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class EncodingCase : public ::testing::TestWithParam<Case> {};

// The whole result is compared, so any byte that is added, dropped or replaced fails the case.
TEST_P(EncodingCase, GivesValidUtf8) {
  const Case& c = GetParam();
  EXPECT_EQ(kit_sdl::ConvertToUtf8(c.in, c.codePage), c.out);
}

// The cases expect one kReplacement for each bad byte they name: the two-byte cut-off sequence and
// the two-byte overlong form each give two, the three-byte surrogate three and the four-byte
// sequence four.
const std::string kReplacement = "\xEF\xBF\xBD";

// The lambda turns each Case's name into the test's name, so every name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Encoding, EncodingCase,
    ::testing::Values(
        Case{"TitleInShiftJis", 932, "\x83\x4A\x83\x69\x83\x67\x83\x72\x83\x51\x81\x5B\x83\x80",
             "カナトビゲーム"},
        Case{"AsciiInShiftJis", 932, "LOAD FILE ERROR", "LOAD FILE ERROR"},
        Case{"HalfWidthKana", 932, "\xB6\xC5", "ｶﾅ"},
        // Code page 932 has the NEC circled digits and a backslash at 0x5C, plain Shift-JIS not.
        Case{"NecCircledDigit", 932, "\x87\x40", "①"}, Case{"BackslashStaysBackslash", 932, "a\\b", "a\\b"},
        Case{"ShiftJisErrorLine", 932, "\x83\x74\x83\x40\x83\x43\x83\x8B", "ファイル"},
        Case{"StrayTrailByte", 932, "a\x80z", "a" + kReplacement + "z"},
        Case{"LeadByteCutOffAtTheEnd", 932, "a\x83", "a" + kReplacement},
        Case{"Utf8PassesThrough", 65001, "カナ abc", "カナ abc"},
        Case{"Utf8LoneContinuation", 65001, "a\x80z", "a" + kReplacement + "z"},
        Case{"Utf8CutOffSequence", 65001, "\xE3\x81", kReplacement + kReplacement},
        Case{"Utf8Overlong", 65001, "\xC0\xAF", kReplacement + kReplacement},
        Case{"Utf8Surrogate", 65001, "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        Case{"Utf8BeyondUnicode", 65001, "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        Case{"Empty", 65001, "", ""}, Case{"EmptyShiftJis", 932, "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// 50000 two-byte characters convert to three bytes each, 150000 in all; the check on the last
// three bytes shows the end of the text was converted too.
TEST(Encoding, LongShiftJisTextConvertsWhole) {
  std::string in;
  for (int i = 0; i < 50000; ++i) in += "\x82\xA0";  // あ
  std::string out = kit_sdl::ConvertToUtf8(in, 932);
  EXPECT_EQ(out.size(), 150000u);
  EXPECT_EQ(out.substr(out.size() - 3), "あ");
}

}  // namespace
