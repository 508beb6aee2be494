// Font choice through fontconfig. The pattern asks for lang=ja: by name alone
// "MS UI Gothic", absent on Linux, resolves to a Latin face without kana.
#include "kit/sdl/font_choice.h"

#include <fontconfig/fontconfig.h>

namespace kit_sdl {
namespace {

// What the game's screens draw: kana of both kinds, the long vowel mark, kanji.
constexpr FcChar32 kMustCover[] = {0x3042, 0x3093, 0x30AB, 0x30CA, 0x30FC, 0x30F3, 0x4E00, 0x5B57, 0xFF01};

bool CoversJapanese(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (FcChar32 c : kMustCover)
    if (!FcCharSetHasChar(chars, c)) return false;
  return true;
}

bool Scalable(FcPattern* font) {
  FcBool scalable = FcFalse;
  return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

FontFile FileOf(FcPattern* font) {
  FontFile out;
  FcChar8* path = nullptr;
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch) out.path = reinterpret_cast<char*>(path);
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) out.family = reinterpret_cast<char*>(family);
  FcPatternGetInteger(font, FC_INDEX, 0, &out.index);
  return out;
}

}  // namespace

FontFile ChooseFont(const std::string& face) {
  FontFile chosen;
  if (!FcInit()) return chosen;
  FcPattern* pattern = FcPatternCreate();
  if (!face.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FontFile firstScalable;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    if (!Scalable(font)) continue;
    if (firstScalable.path.empty()) firstScalable = FileOf(font);
    if (CoversJapanese(font)) {
      chosen = FileOf(font);
      break;
    }
  }
  if (chosen.path.empty()) chosen = firstScalable;  // kana then draw as boxes, the rest still draws
  if (fonts) FcFontSetDestroy(fonts);
  FcPatternDestroy(pattern);
  return chosen;
}

}  // namespace kit_sdl
