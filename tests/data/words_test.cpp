// The word list words.txt: every line is a word the game reads, the player can type and the
// play screen can draw, and each answer is the romaji of its kana.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/word_list.h"
#include "rgba_image.h"

namespace {

// A list shorter than this fails EveryLineIsAnEntryOfTheGamesList.
constexpr std::size_t kLeastWords = 150;
constexpr std::size_t kLongestAnswer = 16;   // letters that fit the play screen at 32 px
constexpr std::size_t kLongestDisplay = 10;  // characters

// Opened in binary so carriage returns stay visible to the checks; a file that does not open
// yields an empty string, which IsPlainUtf8WithLineFeeds rejects.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Splits at each line feed; a final line feed ends the last line without adding an empty one, so
// "a\nb\n" gives two lines, while a blank line inside the text stays as an empty entry and empty
// text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::u32string> DecodeUtf8(const std::string& bytes) {
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Continuation bytes implied by the lead byte: 0xxxxxxx none, 110xxxxx one, 1110xxxx two,
    // 11110xxx three; a stray continuation byte or a lead of 0xF8 and up gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // Rejects a sequence cut off by the end of the text; for a single byte the added 1 makes the
    // test always pass.
    if (extra < 0 || i + extra >= bytes.size() + (extra == 0 ? 1 : 0)) return std::nullopt;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    // Each length has a smallest legal value, so an overlong form such as C0 80, which decodes to
    // 0 from two bytes, is refused, as are surrogates and values past the Unicode range.
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Hiragana, katakana and the long-vowel mark; the katakana middle dot U+30FB falls between the
// ranges and is refused.
bool IsKana(char32_t cp) {
  return (cp >= 0x3041 && cp <= 0x3096) || (cp >= 0x30A1 && cp <= 0x30FA) || cp == 0x30FC;
}

// A second reading of the kana, written apart from the generator's converter, so that a slip in
// either shows up as a mismatch. Hepburn: shi, chi, tsu, fu, ji, n; っ doubles (t before ch);
// long vowels as written, ー repeats the vowel before it.
std::optional<std::string> Romaji(const std::u32string& kana) {
  // The 71 kana of `rows` and the 71 readings pair by position, so an insertion in one needs the
  // same one in the other; を reads o, and ぢ and づ read as じ and ず do.
  static const std::map<char32_t, std::string> kBase = [] {
    std::map<char32_t, std::string> m;
    const std::u32string rows =
        U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
        U"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ";
    const char* romaji[] = {"a",  "i",  "u",  "e",  "o",   "ka",  "ki", "ku", "ke", "ko", "sa", "shi",
                            "su", "se", "so", "ta", "chi", "tsu", "te", "to", "na", "ni", "nu", "ne",
                            "no", "ha", "hi", "fu", "he",  "ho",  "ma", "mi", "mu", "me", "mo", "ya",
                            "yu", "yo", "ra", "ri", "ru",  "re",  "ro", "wa", "o",  "n",  "ga", "gi",
                            "gu", "ge", "go", "za", "ji",  "zu",  "ze", "zo", "da", "ji", "zu", "de",
                            "do", "ba", "bi", "bu", "be",  "bo",  "pa", "pi", "pu", "pe", "po"};
    for (std::size_t i = 0; i < rows.size(); ++i) m[rows[i]] = romaji[i];
    return m;
  }();
  // the consonant a small ゃ, ゅ or ょ (or a small vowel in a loan sound) joins to
  static const std::map<char32_t, std::string> kStem = {
      {U'き', "ky"}, {U'し', "sh"}, {U'ち', "ch"}, {U'に', "ny"}, {U'ひ', "hy"},
      {U'み', "my"}, {U'り', "ry"}, {U'ぎ', "gy"}, {U'じ', "j"},  {U'び', "by"},
      {U'ぴ', "py"}, {U'ふ', "f"},  {U'て', "t"},  {U'で', "d"},  {U'う', "w"}};
  // The vowel each small kana lends to the stem before it.
  static const std::map<char32_t, char> kSmall = {{U'ゃ', 'a'}, {U'ゅ', 'u'}, {U'ょ', 'o'}, {U'ぁ', 'a'},
                                                  {U'ぃ', 'i'}, {U'ぅ', 'u'}, {U'ぇ', 'e'}, {U'ぉ', 'o'}};
  std::u32string h;
  // Katakana ァ to ヶ are shifted down 0x60 to their hiragana, so コーヒー is read as こーひー; ー and the
  // few katakana above ヶ stay as they are, and the latter then find no reading.
  for (char32_t cp : kana) h.push_back(cp >= 0x30A1 && cp <= 0x30F6 ? cp - 0x60 : cp);

  // First pass: one reading per syllable, with Q for a small っ and - for ー, since both depend on
  // their neighbours and are resolved in the second pass.
  std::vector<std::string> sounds;
  for (std::size_t i = 0; i < h.size(); ++i) {
    if (h[i] == U'っ' || h[i] == U'ー') {
      sounds.push_back(h[i] == U'っ' ? "Q" : "-");
      continue;
    }
    if (i + 1 < h.size() && kSmall.count(h[i + 1]) && kStem.count(h[i])) {
      const std::string stem = kStem.at(h[i]);
      const char vowel = kSmall.at(h[i + 1]);
      // A small ゃ, ゅ or ょ joins only the i-row stems, while a small vowel joins f or w always, t
      // or d before i, and sh, j or ch before e: ソファ gives so + fa, パーティー gives pa, -, ti, -.
      const bool yoon = h[i + 1] == U'ゃ' || h[i + 1] == U'ゅ' || h[i + 1] == U'ょ';
      const bool loan =
          !yoon && (stem == "f" || stem == "w" || ((stem == "t" || stem == "d") && vowel == 'i') ||
                    ((stem == "sh" || stem == "j" || stem == "ch") && vowel == 'e'));
      const bool iRow = stem != "f" && stem != "t" && stem != "d" && stem != "w";
      // Any other pair falls through: in きぃ the き reads ki and the lone ぃ then has no reading, so
      // the word gets none.
      if ((yoon && iRow) || loan) {
        sounds.push_back(stem + vowel);
        ++i;
        continue;
      }
    }
    const auto it = kBase.find(h[i]);
    // A character with no entry, such as a lone small kana or a Latin letter, leaves the word
    // without a reading.
    if (it == kBase.end()) return std::nullopt;
    sounds.push_back(it->second);
  }
  std::string out;
  for (std::size_t k = 0; k < sounds.size(); ++k) {
    const std::string& s = sounds[k];
    // っ doubles the first letter of the next sound: ざっし gives za + s + shi; before ch it writes t,
    // so まっちゃ gives matcha. It fails at the end of the word or before a vowel, n, y, ー or another
    // っ.
    if (s == "Q") {
      if (k + 1 >= sounds.size() || std::string("aeiouny-Q").find(sounds[k + 1][0]) != std::string::npos)
        return std::nullopt;
      out += sounds[k + 1].rfind("ch", 0) == 0 ? 't' : sounds[k + 1][0];
    } else if (s == "-") {
      // ー repeats the last letter written, which must be a vowel: コーヒー gives ko + o + hi + i =
      // koohii; at the start or after ん there is nothing to repeat.
      if (out.empty() || std::string("aeiou").find(out.back()) == std::string::npos) return std::nullopt;
      out += out.back();
    } else {
      out += s;
    }
  }
  return out;
}

// Reads words.txt once for the whole suite, both as raw bytes and through the game's own WordList;
// the tests compare the two or check the loaded entries.
class WordFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bytes_ = new std::string(ReadFile(DataFile("words.txt")));
    list_ = new WordList;
    // the game reads words.txt from its working directory
    char here[4096];
    const bool saved = getcwd(here, sizeof here) != nullptr;
    // If the data folder cannot be entered, Load is not called and loadResult_ keeps -3.
    if (chdir(KANATOBI_DATA_DIR) == 0) loadResult_ = list_->Load();
    // The folder is restored only when it was saved; a failed return is marked -2, so every test
    // asserting a result of 0 fails.
    if (saved && chdir(here) != 0) loadResult_ = -2;
  }
  static void TearDownTestSuite() {
    delete list_;
    delete bytes_;
  }

  static std::string* bytes_;
  static WordList* list_;
  static int loadResult_;
};

std::string* WordFile::bytes_ = nullptr;
WordList* WordFile::list_ = nullptr;
int WordFile::loadResult_ = -3;

TEST_F(WordFile, IsPlainUtf8WithLineFeeds) {
  ASSERT_FALSE(bytes_->empty());
  // The first three bytes must not be the UTF-8 byte order mark.
  EXPECT_NE(bytes_->compare(0, 3, "\xEF\xBB\xBF"), 0) << "the shipped list is saved without a signature";
  EXPECT_EQ(bytes_->find('\r'), std::string::npos);
  EXPECT_EQ(bytes_->find('\x1A'), std::string::npos) << "Ctrl-Z ends the file for the reader";
  // The last line ends in a line feed, which is why Lines adds no empty entry at the end; the
  // assertion above keeps back() off an empty string.
  EXPECT_EQ(bytes_->back(), '\n');
  EXPECT_TRUE(DecodeUtf8(*bytes_).has_value());
}

TEST_F(WordFile, EveryLineIsAnEntryOfTheGamesList) {
  ASSERT_EQ(loadResult_, 0);
  const std::vector<std::string> lines = Lines(*bytes_);
  // Both counts include every line, so a blank or malformed line that the reader drops shows up
  // here as a size mismatch.
  ASSERT_EQ(list_->size(), lines.size()) << "a line the reader skips is a word nobody sees";
  EXPECT_GE(list_->size(), kLeastWords);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const WordEntry entry = list_->At(static_cast<int>(i));
    // Joining answer, comma and display text must give the line back byte for byte; together with
    // the comma check below and the letters-only answers, each line holds exactly one comma.
    EXPECT_EQ(entry.answer + "," + entry.displayText, lines[i]) << "line " << i + 1;
    EXPECT_EQ(entry.displayText.find(','), std::string::npos) << "line " << i + 1;
  }
}

TEST_F(WordFile, AnswersAreShortRunsOfLowerCaseLetters) {
  ASSERT_EQ(loadResult_, 0);
  for (const WordEntry& entry : list_->entries()) {
    EXPECT_FALSE(entry.answer.empty());
    // Bytes equal letters here because the next check admits only ASCII lower case.
    EXPECT_LE(entry.answer.size(), kLongestAnswer) << entry.answer;
    EXPECT_EQ(entry.answer.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
        << "'" << entry.answer << "' holds a key the player cannot type";
  }
}

TEST_F(WordFile, DisplayTextsAreShortKana) {
  ASSERT_EQ(loadResult_, 0);
  for (const WordEntry& entry : list_->entries()) {
    const auto text = DecodeUtf8(entry.displayText);
    ASSERT_TRUE(text.has_value()) << entry.answer << ": display text is not UTF-8";
    EXPECT_FALSE(text->empty()) << entry.answer;
    // Counts code points after decoding, not bytes: a ten-kana word is 30 bytes of UTF-8.
    EXPECT_LE(text->size(), kLongestDisplay) << entry.displayText;
    for (char32_t cp : *text)
      EXPECT_TRUE(IsKana(cp)) << entry.displayText << " holds U+" << std::hex
                              << static_cast<std::uint32_t>(cp);
  }
}

// A wrong key makes its word unwinnable, so every answer is read again from its kana here.
TEST_F(WordFile, AnswerIsTheRomajiOfItsKana) {
  ASSERT_EQ(loadResult_, 0);
  for (const WordEntry& entry : list_->entries()) {
    const auto text = DecodeUtf8(entry.displayText);
    ASSERT_TRUE(text.has_value());
    // Compares with the separate reading in Romaji; a word that reading cannot parse fails before
    // the comparison.
    const auto romaji = Romaji(*text);
    ASSERT_TRUE(romaji.has_value()) << entry.displayText << " has no single reading";
    EXPECT_EQ(entry.answer, *romaji) << entry.displayText;
  }
}

// The reading itself, held to hand-written cases of each rule.
TEST(RomajiReading, FollowsTheHepburnRules) {
  const std::pair<std::u32string, std::string> cases[] = {
      {U"しんぶん", "shinbun"},      {U"ちかてつ", "chikatetsu"},   {U"きって", "kitte"},
      {U"まっちゃ", "matcha"},       {U"きょうしつ", "kyoushitsu"}, {U"じゅぎょう", "jugyou"},
      {U"はなぢ", "hanaji"},         {U"みかづき", "mikazuki"},     {U"コーヒー", "koohii"},
      {U"フォーク", "fooku"},        {U"パーティー", "paatii"},     {U"ざっし", "zasshi"},
      {U"ぎゅうにゅう", "gyuunyuu"}, {U"おおきい", "ookii"},        {U"ソファ", "sofa"},
      {U"ウェブ", "webu"},
  };
  for (const auto& [kana, want] : cases) EXPECT_EQ(Romaji(kana), std::optional<std::string>(want)) << want;
  // Failure cases: a っ with nothing after it, a ー with no vowel before it, and a character with no
  // reading.
  EXPECT_FALSE(Romaji(U"っ").has_value());
  EXPECT_FALSE(Romaji(U"ーあ").has_value());
  EXPECT_FALSE(Romaji(U"かa").has_value());
}

// The game asks fontconfig for "MS UI Gothic" with Japanese; whatever face stands in for it must
// draw every character of every word, or the player sees empty boxes.
TEST_F(WordFile, FontDrawsEveryCharacter) {
  ASSERT_EQ(loadResult_, 0);
  // Mirrors a fontconfig lookup: parse the name with a Japanese language, apply the
  // configuration's and the default substitutions, then take the best match.
  ASSERT_TRUE(FcInit());
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("MS UI Gothic:lang=ja"));
  ASSERT_NE(pattern, nullptr);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  ASSERT_NE(match, nullptr);
  FcChar8* file = nullptr;
  int index = 0;
  ASSERT_EQ(FcPatternGetString(match, FC_FILE, 0, &file), FcResultMatch);
  // The face index within a collection file; when the match has none, the call fails and index
  // stays 0.
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  const std::string path = reinterpret_cast<const char*>(file);
  FcPatternDestroy(match);

  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  // Opened at 32 px, the size kLongestAnswer is measured against.
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 32, index);
  ASSERT_NE(font, nullptr) << path << ": " << TTF_GetError();
  for (const WordEntry& entry : list_->entries()) {
    // Display text and answer are decoded together so the Latin letters of the answer are checked
    // as well as the kana.
    const auto text = DecodeUtf8(entry.displayText + entry.answer);
    ASSERT_TRUE(text.has_value());
    for (char32_t cp : *text)
      EXPECT_NE(TTF_GlyphIsProvided32(font, cp), 0)
          << path << " lacks U+" << std::hex << static_cast<std::uint32_t>(cp) << " of " << entry.displayText;
  }
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
