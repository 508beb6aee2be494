// Shift-JIS (through iconv's CP932) and UTF-8 input, valid UTF-8 out.
#include "kit/sdl/encoding.h"

#include <iconv.h>

#include <cerrno>

#include "kit/kit.h"

namespace kit_sdl {
namespace {

constexpr int kShiftJis = 932;
constexpr int kUtf8 = 65001;
// Put in once for each byte that is rejected, so a bad run of three bytes gives three
// replacements.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Changed only by SetCharEncoding; every ToUtf8 call reads it.
int codePage = kShiftJis;

// Length of the valid UTF-8 sequence at text[i], or 0 (overlongs, surrogates and
// values above U+10FFFF count as invalid).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length;
  // Narrowing the second byte rules out the bad cases: after E0 it must be at least A0 (no
  // overlongs), after ED at most 9F (no surrogates), after F0 at least 90, and after F4 at most 8F
  // (nothing above U+10FFFF).
  unsigned int low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // C0, C1, F5 to FF and stray continuation bytes 80 to BF all land here.
    return 0;
  }
  // A sequence cut off at the end is invalid: for E2 82 as the last two bytes, length is 3 and i +
  // 3 passes the size.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return length;
}

std::string CleanUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = Utf8SequenceAt(text, i);
    if (n == 0) {
      out += kReplacement;
      // Only one byte is skipped, so decoding picks up again at the very next byte.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string FromCodePage(std::string_view text, int page) {
  std::string from = "CP" + std::to_string(page);
  iconv_t cd = iconv_open("UTF-8", from.c_str());
  // With no converter for the page, the bytes are read as UTF-8.
  if (cd == reinterpret_cast<iconv_t>(-1)) return CleanUtf8(text);
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char* o = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    if (r == static_cast<std::size_t>(-1)) {
      // The buffer is full, and its part has already been appended, so go round again with an
      // empty buffer.
      if (errno == E2BIG) continue;
      // A byte that starts no character, or a character cut off at the end.
      out += kReplacement;
      ++in;
      --inLeft;
      // Resets the shift state after the skipped byte.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return CleanUtf8(out);
}

}  // namespace

std::string ConvertToUtf8(std::string_view text, int page) {
  if (page == kUtf8) return CleanUtf8(text);
  return FromCodePage(text, page);
}

std::string ToUtf8(std::string_view text) { return ConvertToUtf8(text, codePage); }
std::string ToUtf8(const char* text) { return text ? ToUtf8(std::string_view(text)) : std::string(); }

}  // namespace kit_sdl

int SetCharEncoding(int page) {
  // Any other page is refused with -1, and the current one is kept.
  if (page != kit_sdl::kShiftJis && page != kit_sdl::kUtf8) return -1;
  kit_sdl::codePage = page;
  return 0;
}
