// Which font file draws a face name: fontconfig's choice, made to cover Japanese.
#pragma once

#include <string>

namespace kit_sdl {

struct FontFile {
  std::string path;  // empty when no font at all was found
  int index = 0;     // face index inside a collection
  std::string family;
};

// The best installed face for the name that covers kana and common kanji.
FontFile ChooseFont(const std::string& face);

}  // namespace kit_sdl
