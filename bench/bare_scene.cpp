// The limit the game's frames and start-up are held against: a bare SDL program
// that loads the same files and draws the same scenes as plainly as SDL allows
// (one texture per image, the opaque background copied and the sprites blended,
// texts rasterised once, the software renderer the kit picks without a GPU),
// with nothing of the game or the kit in between.
//
//   bare_scene frames title|play|fall RUNS FRAMES   main-thread CPU a frame
//   bare_scene start                                start-up to the first title frame
//   bare_scene idle                                 the title at the game's pace, until ended
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_util.h"

namespace {

struct Scene {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* sheet = nullptr;
  SDL_Texture* background = nullptr;
  TTF_Font* plain = nullptr;
  TTF_Font* outlined = nullptr;
  std::vector<std::pair<std::string, std::string>> words;
  std::vector<Mix_Chunk*> sounds;
};

bool quitAsked = false;

struct Text {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
};

std::string FontPath() {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("MS UI Gothic:lang=ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

void ReadWords(Scene& s) {
  std::ifstream in("words.txt", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const auto comma = line.find(',');
    if (comma != std::string::npos && comma + 1 < line.size())
      s.words.emplace_back(line.substr(0, comma), line.substr(comma + 1));
  }
}

bool Open(Scene& s) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  s.window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 500, SDL_WINDOW_SHOWN);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  s.renderer = s.window ? SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!s.renderer) return false;
  s.sheet = IMG_LoadTexture(s.renderer, "pattern.png");
  s.background = IMG_LoadTexture(s.renderer, "back2.png");
  if (!s.sheet || !s.background) return false;
  SDL_SetTextureBlendMode(s.sheet, SDL_BLENDMODE_BLEND);
  // The background is opaque: copied, not blended, as a plain program would.
  SDL_SetTextureBlendMode(s.background, SDL_BLENDMODE_NONE);
  ReadWords(s);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
      Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
    for (const char* name :
         {"sound_keyin.mp3", "sound_correct.mp3", "sound_incorrect.mp3", "sound_fall.mp3", "sound_clear.mp3"})
      s.sounds.push_back(Mix_LoadWAV(name));
  }
  if (TTF_Init() != 0) return false;
  const std::string font = FontPath();
  s.plain = TTF_OpenFont(font.c_str(), 32);
  s.outlined = TTF_OpenFont(font.c_str(), 32);
  if (!s.plain || !s.outlined) return false;
  TTF_SetFontOutline(s.outlined, 1);
  return true;
}

// White with a black one-pixel outline, as the game's texts look.
Text Rasterise(const Scene& s, const char* utf8) {
  Text t;
  if (!*utf8) return t;
  SDL_Surface* edge = TTF_RenderUTF8_Blended(s.outlined, utf8, SDL_Color{0, 0, 0, 255});
  SDL_Surface* fill = TTF_RenderUTF8_Blended(s.plain, utf8, SDL_Color{255, 255, 255, 255});
  if (!edge || !fill) return t;
  SDL_Rect at{1, 1, fill->w, fill->h};
  SDL_BlitSurface(fill, nullptr, edge, &at);
  t.texture = SDL_CreateTextureFromSurface(s.renderer, edge);
  t.w = edge->w;
  t.h = edge->h;
  SDL_FreeSurface(edge);
  SDL_FreeSurface(fill);
  return t;
}

void Sprite(const Scene& s, int sx, int sy, int w, int h, int x, int y) {
  const SDL_Rect from{sx, sy, w, h}, to{x, y, w, h};
  SDL_RenderCopy(s.renderer, s.sheet, &from, &to);
}

void Tile(const Scene& s, int sprite, int x, int y) {
  const int i = sprite - 6;
  Sprite(s, 32 * (i % 9), 64 + 32 * (i / 9), 32, 32, x, y);
}

void Floor(const Scene& s) {
  Tile(s, 6, 0, 260);
  Tile(s, 8, 32, 260);
  Tile(s, 8, 736, 260);
  Tile(s, 7, 768, 260);
  for (int i = 0; i < 21; ++i) Tile(s, 9, 704 - 32 * i, 260 + (i % 2 ? 2 : 0));
}

struct PlacedText {
  int x, y;
  Text text;
};

void DrawTexts(const Scene& s, const std::vector<PlacedText>& texts) {
  for (const PlacedText& t : texts) {
    if (!t.text.texture) continue;
    const SDL_Rect to{t.x, t.y, t.text.w, t.text.h};
    SDL_RenderCopy(s.renderer, t.text.texture, nullptr, &to);
  }
}

// The three screens as the game draws them, texts cached as the kit caches them.
struct Screens {
  explicit Screens(const Scene& scene) : s(scene) {
    title = {{285, 150,
              Rasterise(
                  s, "\xe3\x82\xab\xe3\x83\x8a\xe3\x83\x88\xe3\x83\x93\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0")},
             {285, 320, Rasterise(s, "[L]evel: EASY")},
             {300, 400, Rasterise(s, "game [S]tart")}};
    play = {{30, 80, Rasterise(s, "Q.")},
            {65, 80, Rasterise(s, "1")},
            {140, 80, Rasterise(s, "sakana")},
            {440, 80, Rasterise(s, "\xe3\x81\x95\xe3\x81\x8b\xe3\x81\xaa")},
            {140, 150, Rasterise(s, "sak")}};
  }
  void Title() const {
    Begin();
    Floor(s);
    Sprite(s, 0, 0, 48, 64, 720, 196);
    DrawTexts(s, title);
    SDL_RenderPresent(s.renderer);
  }
  void Play() const {
    Begin();
    DrawTexts(s, play);
    Floor(s);
    Sprite(s, 48 * 2, 0, 48, 64, 600, 196);
    SDL_RenderPresent(s.renderer);
  }
  void Fall(int step) const {
    Begin();
    Floor(s);
    const SDL_Rect from{0, 0, 48, 64};
    const SDL_FRect to{720 - 24.0f, static_cast<float>(196 + 5 * (step % 61)) - 32.0f, 48, 64};
    SDL_RenderCopyExF(s.renderer, s.sheet, &from, &to, 5.0 * (step % 72), nullptr, SDL_FLIP_NONE);
    SDL_RenderPresent(s.renderer);
  }
  void Begin() const {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quitAsked = true;
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.background, nullptr, nullptr);
  }

  const Scene& s;
  std::vector<PlacedText> title, play;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "start";
  Scene scene;
  if (!Open(scene)) {
    std::fprintf(stderr, "bare_scene: %s\n", SDL_GetError());
    return 1;
  }
  const Screens screens(scene);

  if (mode == "frames" && argc >= 5) {
    const std::string screen = argv[2];
    const int runs = std::atoi(argv[3]), frames = std::atoi(argv[4]);
    int step = 0;
    if (screen == "title")
      bench::TimeFrames([&] { screens.Title(); }, 60, runs, frames);
    else if (screen == "play")
      bench::TimeFrames([&] { screens.Play(); }, 60, runs, frames);
    else
      bench::TimeFrames([&] { screens.Fall(step++); }, 60, runs, frames);
    return 0;
  }

  // start and idle: the title at the game's pace until the window is closed or
  // the process is told to end (SDL turns SIGTERM into a quit event).
  Uint32 lastEnd = SDL_GetTicks();
  for (;;) {
    screens.Title();
    if (quitAsked) break;
    const Uint32 now = SDL_GetTicks();
    if (now - lastEnd < 16) SDL_Delay(16 - (now - lastEnd));
    lastEnd = SDL_GetTicks();
  }
  return 0;
}
