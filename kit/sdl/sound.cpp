// Sound: MP3 (and whatever else SDL_mixer reads) loaded whole; each sound has as
// many mixer channels of its own as it has playback buffers, so its copies never
// steal another sound's channel.
#include "kit/sdl/sound.h"

#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "kit/kit.h"
#include "kit/sdl/data_file.h"
#include "kit/sdl/encoding.h"
#include "kit/sdl/handles.h"
#include "kit/sdl/kit_internal.h"
#include "kit/sdl/log.h"
#include "kit/sdl/probe.h"

namespace kit_sdl {
namespace {

constexpr int kFirstSound = 0x10001;
constexpr int kFullVolume = 255;
constexpr int kMaxBuffers = 64;  // more copies of one sound than anyone can hear apart
constexpr int kPlayAndWait = 0;
constexpr int kPlayLooped = 3;

struct Copy {
  int channel;
  unsigned long long startedAt = 0;  // play counter when it started; 0: never
};

struct Sound {
  Mix_Chunk* chunk = nullptr;
  std::vector<Copy> copies;
  int volume = kFullVolume;
  bool playFailureLogged = false;  // a sound that cannot play says so once, not at every key
};

struct Audio {
  bool open = false;
  int channels = 0;
  unsigned long long plays = 0;
};

Audio audio;
Handles<Sound> sounds(kFirstSound);

// alsa-lib writes its complaints (no sound card, say) straight to the error
// stream, which is the game's own; they go to Log.txt instead. SDL loads the
// library itself, so the handler is set through the same library, loaded first.
void FromAlsa(const char* file, int line, const char*, int, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  LogLine(std::string("ALSA (") + (file ? file : "?") + ":" + std::to_string(line) + "): " + text);
}

void QuietAlsa() {
  static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(FromAlsa);
}

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogLine("audio: " + SdlError());
    return false;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 1024) != 0) {
    LogLine(std::string("audio: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  LogLine(std::string("audio: driver ") + SDL_GetCurrentAudioDriver());
  return true;
}

void FreeSound(Sound& sound) {
  for (const Copy& copy : sound.copies) Mix_HaltChannel(copy.channel);
  if (sound.chunk) Mix_FreeChunk(sound.chunk);
  sound.chunk = nullptr;
}

Copy& CopyToPlay(Sound& sound) {
  for (Copy& copy : sound.copies)
    if (!Mix_Playing(copy.channel)) return copy;
  // All copies sound: the oldest one starts over.
  return *std::min_element(sound.copies.begin(), sound.copies.end(),
                           [](const Copy& a, const Copy& b) { return a.startedAt < b.startedAt; });
}

}  // namespace

int MixerVolume(int volume) {
  if (volume <= 0) return 0;
  if (volume >= kFullVolume) return MIX_MAX_VOLUME;
  // 50 * log10(v / 255) dB as an amplitude factor is (v / 255)^2.5.
  double amplitude = std::pow(static_cast<double>(volume) / kFullVolume, 2.5);
  return std::clamp(static_cast<int>(std::lround(MIX_MAX_VOLUME * amplitude)), 1, MIX_MAX_VOLUME);
}

void StartSound() {
  audio = Audio{};
  QuietAlsa();
  int formats = Mix_Init(MIX_INIT_MP3);
  if ((formats & MIX_INIT_MP3) == 0) LogLine(std::string("audio: no MP3 decoder: ") + Mix_GetError());
  audio.open = OpenDevice();
  if (!audio.open) {
    // Without a device the sounds still load and play, into nothing.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    audio.open = OpenDevice();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (!audio.open) LogLine("audio: none, sounds stay silent");
  Mix_AllocateChannels(0);
}

void EndSound() {
  for (auto& [handle, sound] : sounds.All()) FreeSound(sound);
  sounds.Clear();
  if (audio.open) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Mix_Quit();
  audio = Audio{};
}

}  // namespace kit_sdl

using kit_sdl::audio;
using kit_sdl::sounds;

int LoadSoundFile(const char* fileName, int playbackBuffers, int) {
  std::string file = kit_sdl::ToUtf8(fileName);
  if (!audio.open) {
    kit_sdl::LogLine("sound " + file + ": no audio");
    return -1;
  }
  std::string why;
  SDL_RWops* rw = kit_sdl::OpenDataFile(file, why);
  if (!rw) {
    kit_sdl::LogLine("sound " + file + ": " + why);
    return -1;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    kit_sdl::LogLine("sound " + file + ": " + Mix_GetError());
    return -1;
  }
  kit_sdl::Sound sound;
  sound.chunk = chunk;
  int copies = std::clamp(playbackBuffers, 1, kit_sdl::kMaxBuffers);
  for (int i = 0; i < copies; ++i) sound.copies.push_back({audio.channels++});
  Mix_AllocateChannels(audio.channels);
  for (const kit_sdl::Copy& copy : sound.copies) Mix_Volume(copy.channel, MIX_MAX_VOLUME);
  return sounds.Add(std::move(sound));
}

int SetSoundVolume(int volume, int handle) {
  kit_sdl::Sound* sound = sounds.Find(handle);
  if (!sound) return -1;
  sound->volume = std::clamp(volume, 0, kit_sdl::kFullVolume);
  // Copies already sounding change with it, as one sound's volume should.
  Mix_VolumeChunk(sound->chunk, kit_sdl::MixerVolume(sound->volume));
  return 0;
}

int PlaySoundHandle(int handle, int background, int fromStart) {
  kit_sdl::Sound* sound = sounds.Find(handle);
  if (!sound) return -1;
  if (!fromStart) {
    // Going on from where it is: a copy already sounding is left as it is.
    for (const kit_sdl::Copy& copy : sound->copies)
      if (Mix_Playing(copy.channel)) return 0;
  }
  kit_sdl::Copy& copy = kit_sdl::CopyToPlay(*sound);
  Mix_HaltChannel(copy.channel);
  int loops = background == kit_sdl::kPlayLooped ? -1 : 0;
  if (Mix_PlayChannel(copy.channel, sound->chunk, loops) < 0) {
    if (!sound->playFailureLogged)
      kit_sdl::LogLine("sound " + std::to_string(handle) + ": not played (" + Mix_GetError() +
                       "); later failures of this sound go unlogged");
    sound->playFailureLogged = true;
    return -1;
  }
  copy.startedAt = ++audio.plays;
  if (background == kit_sdl::kPlayAndWait)
    while (Mix_Playing(copy.channel)) SDL_Delay(1);
  return 0;
}

namespace kit_sdl::probe {

int PlayingCopies(int soundHandle) {
  Sound* sound = sounds.Find(soundHandle);
  if (!sound) return 0;
  int playing = 0;
  for (const Copy& copy : sound->copies) playing += Mix_Playing(copy.channel) ? 1 : 0;
  return playing;
}

int MixerChannels() { return audio.open ? Mix_AllocateChannels(-1) : 0; }

}  // namespace kit_sdl::probe
