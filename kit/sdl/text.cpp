// Text with the default font. Two TTF_Font objects per setting, plain and with a
// one-pixel outline, so switching between them keeps both glyph caches; every
// rendered text is kept as a texture and dropped once it has not been drawn for a while.
// A text that failed to render is logged once and tried again now and then.
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "kit/kit.h"
#include "kit/sdl/draw_list.h"
#include "kit/sdl/encoding.h"
#include "kit/sdl/font_choice.h"
#include "kit/sdl/kit_internal.h"
#include "kit/sdl/log.h"
#include "kit/sdl/probe.h"

namespace kit_sdl {
namespace {

constexpr int kOutlineBit = 1;
constexpr int kSmoothBit = 2;
constexpr int kOutlinePixels = 1;
constexpr int kDefaultSize = 16;
constexpr int kLargestSize = 512;
constexpr long long kKeepFrames = 120;  // two seconds unseen and a text is rasterised anew
constexpr std::size_t kMostTexts = 1024;
// A failure may pass (a renderer reset, a moment short of memory): a second later
// the text is rasterised again, which a text that never renders pays once a second.
constexpr long long kRetryFrames = 60;
constexpr std::size_t kLoggedTextBytes = 40;

struct FontSettings {
  std::string face;  // UTF-8
  int size = kDefaultSize;
  int thickness = 0;  // the chosen face's own weight is kept; a Japanese gothic has one
  int type = kSmoothBit;
};

struct OpenFont {
  std::string face;
  int size = 0;
  bool tried = false;  // a face that failed to open is not tried again every frame
  TTF_Font* plain = nullptr;
  TTF_Font* outlined = nullptr;
};

struct CachedText {
  std::shared_ptr<SDL_Texture> texture;  // null for a text with nothing to draw
  int width = 0, height = 0;
  long long lastFrame = 0;
  // Why the picture fell short (none at all, or one without its outline); empty
  // when it is whole. Such a text is rasterised again from `retryFrame` on.
  std::string failure;
  long long retryFrame = 0;
};

FontSettings fontSettings;
OpenFont font;
bool ttfUp = false;
std::unordered_map<std::string, FontFile> chosenFiles;  // by face name; fontconfig is asked once
std::unordered_map<std::string, CachedText> cache;
long long rasterised = 0;

void CloseFont() {
  if (font.plain) TTF_CloseFont(font.plain);
  if (font.outlined) TTF_CloseFont(font.outlined);
  font = OpenFont{};
}

const FontFile& FileFor(const std::string& face) {
  auto it = chosenFiles.find(face);
  if (it != chosenFiles.end()) return it->second;
  FontFile file = ChooseFont(face);
  if (file.path.empty())
    LogLine("font \"" + face + "\": no font installed");
  else
    LogLine("font \"" + face + "\": " + file.path + " (" + file.family + ")");
  return chosenFiles.emplace(face, file).first->second;
}

// The fonts for the current settings, opened when the face or size changed.
bool Ready() {
  if (!ttfUp) return false;
  if (font.tried && font.face == fontSettings.face && font.size == fontSettings.size) return font.plain != nullptr;
  CloseFont();
  font.tried = true;
  font.face = fontSettings.face;
  font.size = fontSettings.size;
  const FontFile& file = FileFor(fontSettings.face);
  if (file.path.empty()) return false;
  font.plain = TTF_OpenFontIndex(file.path.c_str(), fontSettings.size, file.index);
  font.outlined = TTF_OpenFontIndex(file.path.c_str(), fontSettings.size, file.index);
  if (!font.plain || !font.outlined) {
    LogLine("font " + file.path + ": " + TTF_GetError());
    if (font.plain) TTF_CloseFont(font.plain);
    if (font.outlined) TTF_CloseFont(font.outlined);
    font.plain = font.outlined = nullptr;
    return false;
  }
  TTF_SetFontOutline(font.outlined, kOutlinePixels);
  return true;
}

SDL_Color ColourOf(unsigned int colour) {
  return SDL_Color{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour),
                   255};
}

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The longest head of the text that fits in one texture; a long text loses its tail.
// False when the font cannot measure it.
bool Clipped(const std::string& text, int room, std::string& head) {
  int extent = 0, count = 0;
  if (TTF_MeasureUTF8(font.plain, text.c_str(), room, &extent, &count) != 0) return false;
  std::size_t end = 0;
  for (int seen = 0; end < text.size(); ++end)
    if (StartsCharacter(text[end]) && seen++ == count) break;
  head = text.substr(0, end);
  return true;
}

// A head of the text short enough for a log line.
std::string Logged(const std::string& text) {
  if (text.size() <= kLoggedTextBytes) return text;
  std::size_t end = kLoggedTextBytes;
  while (end > 0 && !StartsCharacter(text[end])) --end;
  return text.substr(0, end) + "...";
}

// The text in ARGB pixels; null, and `failure` says why, when it cannot be had.
SDL_Surface* Render(TTF_Font* face, const std::string& text, SDL_Color colour, bool smooth,
                    std::string& failure) {
  SDL_Surface* drawn = smooth ? TTF_RenderUTF8_Blended(face, text.c_str(), colour)
                              : TTF_RenderUTF8_Solid(face, text.c_str(), colour);
  if (!drawn) {
    failure = "rendering failed (" + SdlError() + ")";
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(drawn);
  if (!argb) failure = "conversion to ARGB failed (" + SdlError() + ")";
  return argb;
}

// The fill with the outline under it; the fill alone, and `failure` says why,
// when the outline cannot be had.
SDL_Surface* Outlined(SDL_Surface* fill, const std::string& text, unsigned int outlineColour, bool smooth,
                      std::string& failure) {
  std::string why;
  SDL_Surface* edge = Render(font.outlined, text, ColourOf(outlineColour), smooth, why);
  if (edge) {
    // The outline first, the fill on top, one pixel in from the outline's corner.
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{kOutlinePixels, kOutlinePixels, fill->w, fill->h};
    if (SDL_BlitSurface(fill, nullptr, edge, &at) == 0) {
      SDL_FreeSurface(fill);
      return edge;
    }
    why = "drawing the fill on it failed (" + SdlError() + ")";
    SDL_FreeSurface(edge);
  }
  failure = "outline " + why + ", drawn without it";
  return fill;
}

CachedText Rasterise(const std::string& utf8, unsigned int colour, unsigned int outlineColour) {
  ++rasterised;
  CachedText out;
  if (utf8.empty()) return out;  // nothing to draw, and no failure
  bool outline = (fontSettings.type & kOutlineBit) != 0;
  bool smooth = (fontSettings.type & kSmoothBit) != 0;
  int room = MaxTextureWidth() - 2 * kOutlinePixels;
  std::string text;
  if (!Clipped(utf8, room, text)) {
    out.failure = "measuring failed (" + SdlError() + ")";
    return out;
  }
  SDL_Surface* picture = Render(font.plain, text, ColourOf(colour), smooth, out.failure);
  if (!picture) return out;
  if (outline) picture = Outlined(picture, text, outlineColour, smooth, out.failure);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(Renderer(), picture);
  int width = picture->w, height = picture->h;
  SDL_FreeSurface(picture);
  if (!texture) {
    out.failure = "texture creation failed (" + SdlError() + ")";
    return out;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  out.texture.reset(texture, SDL_DestroyTexture);
  out.width = width;
  out.height = height;
  return out;
}

// Ever new texts (a counter, say) must not pile up between two frame ends.
void MakeRoom() {
  if (cache.size() < kMostTexts) return;
  long long frame = FrameNumber();
  std::erase_if(cache, [&](const auto& entry) { return entry.second.lastFrame < frame; });
  if (cache.size() >= kMostTexts) cache.clear();  // all from this frame: they are drawn already
}

std::string CacheKey(const std::string& utf8, unsigned int colour, unsigned int outlineColour) {
  std::string key = std::to_string(colour) + ',' + std::to_string(outlineColour) + ',' +
                    std::to_string(fontSettings.size) + ',' + std::to_string(fontSettings.type) + ',' +
                    std::to_string(fontSettings.face.size()) + ',' + fontSettings.face + ',';
  return key + utf8;
}

// The text's picture for this frame: rasterised when it is new, and again once
// a second while it falls short. The first failure goes to Log.txt, the retries
// do not; a retry that falls short again keeps what was there, so a frame that
// shows the same texts stays the same frame and is still skipped.
CachedText& Cached(const std::string& utf8, unsigned int colour, unsigned int outlineColour) {
  const long long frame = FrameNumber();
  std::string key = CacheKey(utf8, colour, outlineColour);
  auto it = cache.find(key);
  if (it == cache.end()) {
    MakeRoom();
    it = cache.emplace(std::move(key), Rasterise(utf8, colour, outlineColour)).first;
    if (!it->second.failure.empty())
      LogLine("text \"" + Logged(utf8) + "\": " + it->second.failure + "; tried again every second");
  } else if (!it->second.failure.empty() && frame >= it->second.retryFrame) {
    CachedText again = Rasterise(utf8, colour, outlineColour);
    if (again.failure.empty() || !it->second.texture) it->second = std::move(again);
  }
  CachedText& cached = it->second;
  if (!cached.failure.empty() && frame >= cached.retryFrame) cached.retryFrame = frame + kRetryFrames;
  cached.lastFrame = frame;
  return cached;
}

}  // namespace

void StartText() {
  ttfUp = TTF_Init() == 0;
  if (!ttfUp) LogLine(std::string("text: ") + TTF_GetError());
}

void EndText() {
  cache.clear();
  chosenFiles.clear();  // each start of the kit logs its font again
  CloseFont();
  if (ttfUp) TTF_Quit();
  ttfUp = false;
}

void TextFrameDone() {
  long long frame = FrameNumber();
  std::erase_if(cache, [&](const auto& entry) { return frame - entry.second.lastFrame > kKeepFrames; });
}

namespace probe {
long long TextsRasterised() { return rasterised; }
std::size_t TextsCached() { return cache.size(); }
std::string FontFileOf(const std::string& face) { return FileFor(face).path; }
}  // namespace probe

}  // namespace kit_sdl

using kit_sdl::fontSettings;

int SetDefaultFontFace(const char* face, int) {
  fontSettings.face = kit_sdl::ToUtf8(face);
  return 0;
}

int SetDefaultFontSize(int size) {
  if (size <= 0 || size > kit_sdl::kLargestSize) return -1;
  fontSettings.size = size;
  return 0;
}

int SetDefaultFontThickness(int thickness) {
  fontSettings.thickness = thickness;
  return 0;
}

int SetDefaultFontType(int type) {
  fontSettings.type = type;
  return 0;
}

unsigned int MakeColor(int red, int green, int blue) {
  return (static_cast<unsigned>(red & 255) << 16) | (static_cast<unsigned>(green & 255) << 8) |
         static_cast<unsigned>(blue & 255);
}

int DrawStringDefault(int x, int y, const char* text, unsigned int colour, unsigned int outlineColour) {
  if (!kit_sdl::Renderer() || !text || !kit_sdl::Ready()) return -1;
  const kit_sdl::CachedText& cached = kit_sdl::Cached(kit_sdl::ToUtf8(text), colour, outlineColour);
  if (!cached.texture) return 0;
  kit_sdl::DrawCommand command;
  command.texture = cached.texture;
  command.from = SDL_Rect{0, 0, cached.width, cached.height};
  command.to = SDL_Rect{x, y, cached.width, cached.height};
  command.blend = SDL_BLENDMODE_BLEND;
  kit_sdl::AddDraw(std::move(command));
  return 0;
}
