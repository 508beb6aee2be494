// The kit's character code: the strings it is given are Shift-JIS (code page 932)
// until SetCharEncoding(65001), UTF-8 after; SDL wants UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kit_sdl {

// The text in the current character code, as valid UTF-8: bytes that are no
// character in that code become U+FFFD, so nothing further down sees bad input.
std::string ToUtf8(std::string_view text);
std::string ToUtf8(const char* text);  // nullptr gives ""

// For both directions of the test hooks: bytes of a given code page to UTF-8.
std::string ConvertToUtf8(std::string_view text, int codePage);

}  // namespace kit_sdl
