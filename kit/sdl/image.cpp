// Images: PNG files become textures; cut images share their source's texture and
// keep only a rectangle of it. A picture's size is read before it is decoded.
// An image without a see-through pixel is copied even when drawn as transparent:
// the picture is the same, and blending costs the software renderer twenty times a copy.
#include <SDL_image.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "kit/kit.h"
#include "kit/sdl/data_file.h"
#include "kit/sdl/draw_list.h"
#include "kit/sdl/encoding.h"
#include "kit/sdl/handles.h"
#include "kit/sdl/kit_internal.h"
#include "kit/sdl/log.h"

namespace kit_sdl {
namespace {

constexpr int kFirstImage = 1;
// The game's largest picture is 800 x 500; a larger one than this is no picture
// of ours, and would decode into gigabytes before it could be refused.
constexpr png_uint_32 kLargestSide = 4096;
constexpr double kLargestDrawn = 16384;

// Which pixels of a picture are not fully opaque, kept so that a cut can tell
// whether its own rectangle has any.
struct SeeThrough {
  int width = 0;
  std::vector<bool> pixels;  // row by row

  bool Any(const SDL_Rect& r) const {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)])
          return true;
    return false;
  }
};

struct Image {
  std::shared_ptr<SDL_Texture> texture;
  SDL_Rect rect;
  std::shared_ptr<const SeeThrough> seeThrough;  // null when the whole picture is opaque
  bool opaque = false;                           // inside `rect`
};

Handles<Image> images(kFirstImage);

void Failed(const std::string& file, const std::string& why) { LogLine("image " + file + ": " + why); }

// What libpng read of a picture before its pixels. Plain data only: libpng
// leaves an error by longjmp, past any destructor.
struct PngHeader {
  const char* file = "";
  png_uint_32 width = 0, height = 0;
  char error[256] = "";
};

void PngError(png_structp png, png_const_charp message) {
  auto* header = static_cast<PngHeader*>(png_get_error_ptr(png));
  std::snprintf(header->error, sizeof header->error, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

// libpng would write its warnings to the error stream, which carries the game's own lines alone.
void PngWarning(png_structp png, png_const_charp message) {
  const auto* header = static_cast<const PngHeader*>(png_get_error_ptr(png));
  LogLine(std::string("image ") + header->file + ": libpng warning: " + (message ? message : ""));
}

void PngRead(png_structp png, png_bytep data, png_size_t length) {
  auto* rw = static_cast<SDL_RWops*>(png_get_io_ptr(png));
  if (SDL_RWread(rw, data, 1, length) != length) png_error(png, "the file ends early");
}

// Reads a PNG's chunks up to its pixels with libpng; false, with libpng's
// complaint in header.error, when they are broken. Nothing here may have a
// destructor: an error comes back through setjmp.
bool ReadPngHeader(SDL_RWops* rw, PngHeader& header) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &header, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(header.error, sizeof header.error, "libpng cannot start");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // libpng's own limit (a million a side) would refuse a picture without saying its size.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_read_fn(png, rw, PngRead);
  png_read_info(png, info);
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &header.width, &header.height, &depth, &colour, nullptr, nullptr, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The libpng inside SDL_image writes its complaints about a broken file
// ("libpng error: IDAT: CRC error") straight to the error stream, which carries
// the game's own lines alone; while a picture decodes they are caught and go to
// Log.txt instead.
class DecoderComplaints {
 public:
  DecoderComplaints() {
#ifndef _WIN32
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ ? dup(2) : -1;
    if (saved_ >= 0 && dup2(fileno(file_), 2) < 0) {
      close(saved_);
      saved_ = -1;
    }
#endif
  }
  DecoderComplaints(const DecoderComplaints&) = delete;
  DecoderComplaints& operator=(const DecoderComplaints&) = delete;
  ~DecoderComplaints() {
    Restore();
    if (file_) std::fclose(file_);
  }

  // Puts the error stream back and gives what was written meanwhile.
  std::string Take() {
    Restore();
    std::string text;
    if (!file_) return text;
    std::rewind(file_);
    char buffer[512];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0 && text.size() < 4096) text.append(buffer, got);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }

 private:
  void Restore() {
#ifndef _WIN32
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
#endif
  }
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

// Decodes an opened picture if it is a PNG of at most kLargestSide a side; null
// after a Log.txt line otherwise. Other formats are no picture of ours, and a
// BMP's header may claim any size at all.
SDL_Surface* DecodePng(const std::string& file, SDL_RWops* rw) {
  if (!IMG_isPNG(rw)) {
    Failed(file, "not a PNG picture");
    return nullptr;
  }
  const Sint64 start = SDL_RWtell(rw);
  PngHeader header;
  header.file = file.c_str();
  if (!ReadPngHeader(rw, header)) {
    Failed(file, std::string("libpng: ") + header.error);
    return nullptr;
  }
  if (header.width > kLargestSide || header.height > kLargestSide) {
    Failed(file, "too large (" + std::to_string(header.width) + " x " + std::to_string(header.height) +
                     " pixels; at most " + std::to_string(kLargestSide) + " a side)");
    return nullptr;
  }
  if (SDL_RWseek(rw, start, RW_SEEK_SET) != start) {
    Failed(file, SdlError());
    return nullptr;
  }
  DecoderComplaints complaints;  // SDL_image's libpng writes to the error stream
  SDL_Surface* surface = IMG_LoadPNG_RW(rw);
  const std::string said = complaints.Take();
  if (!said.empty()) LogLine("image " + file + ": decoder says: " + said);
  if (!surface) Failed(file, IMG_GetError());
  return surface;
}

Image* Drawable(int handle) {
  if (!Renderer()) return nullptr;
  Image* image = images.Find(handle);
  return image && image->texture ? image : nullptr;
}

// The see-through pixels of a decoded picture; null when there are none. A
// colour key or a palette entry with alpha counts as alpha, as the texture
// made from the surface will have it.
std::shared_ptr<const SeeThrough> SeeThroughOf(SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  if (format->Amask == 0 && !format->palette && !SDL_HasColorKey(surface)) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  auto found = std::make_shared<SeeThrough>();
  found->width = surface->w;
  found->pixels.assign(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h), true);
  if (!argb) return found;  // unknown: blend as asked, as before
  bool any = false;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      bool clear = (row[x] >> 24) != 255;
      any = any || clear;
      found->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) + static_cast<std::size_t>(x)] =
          clear;
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return any ? found : nullptr;
}

SDL_BlendMode BlendOf(int transparent) { return transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

// A failed cut gives -1 and the game draws nothing for it, so a sheet too small
// for its cuts shows as a missing runner or floor: Log.txt says which cuts and
// why. The same failed cut asked again is not logged again, and past a few dozen
// different ones the log says so once and falls silent.
struct FailedCut {
  int source, x, y, width, height;
  bool operator==(const FailedCut&) const = default;
};
constexpr std::size_t kMostFailedCutsLogged = 64;
std::vector<FailedCut> failedCutsLogged;

int CutFailed(const FailedCut& cut, const std::string& why) {
  if (failedCutsLogged.size() >= kMostFailedCutsLogged) return -1;
  for (const FailedCut& logged : failedCutsLogged)
    if (logged == cut) return -1;
  failedCutsLogged.push_back(cut);
  LogLine("image cut " + std::to_string(cut.width) + " x " + std::to_string(cut.height) + " at " +
          std::to_string(cut.x) + ", " + std::to_string(cut.y) + " of image " + std::to_string(cut.source) +
          ": " + why);
  if (failedCutsLogged.size() == kMostFailedCutsLogged) LogLine("image cut: further failed cuts go unlogged");
  return -1;
}

}  // namespace

void EndImages() {
  images.Clear();
  failedCutsLogged.clear();  // handles start again from the first
}

}  // namespace kit_sdl

using kit_sdl::images;

int LoadImageFile(const char* fileName, int) {
  std::string file = kit_sdl::ToUtf8(fileName);
  if (!kit_sdl::Renderer()) {
    kit_sdl::Failed(file, "the kit is not started");
    return -1;
  }
  std::string why;
  SDL_RWops* rw = kit_sdl::OpenDataFile(file, why);
  if (!rw) {
    kit_sdl::Failed(file, why);
    return -1;
  }
  SDL_Surface* surface = kit_sdl::DecodePng(file, rw);
  SDL_RWclose(rw);
  if (!surface) return -1;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(kit_sdl::Renderer(), surface);
  SDL_Rect rect{0, 0, surface->w, surface->h};
  auto seeThrough = texture ? kit_sdl::SeeThroughOf(surface) : nullptr;
  SDL_FreeSurface(surface);
  if (!texture) {
    kit_sdl::Failed(file, kit_sdl::SdlError());
    return -1;
  }
  return images.Add({std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), rect, seeThrough, !seeThrough});
}

int CutSubImage(int x, int y, int width, int height, int sourceHandle) {
  const kit_sdl::FailedCut asked{sourceHandle, x, y, width, height};
  kit_sdl::Image* source = images.Find(sourceHandle);
  if (!source) return kit_sdl::CutFailed(asked, "no such image");
  if (width <= 0 || height <= 0) return kit_sdl::CutFailed(asked, "empty rectangle");
  // In the source's own coordinates, so cutting a cut stays inside the first cut.
  const SDL_Rect& from = source->rect;
  if (x < 0 || y < 0 || static_cast<long long>(x) + width > from.w ||
      static_cast<long long>(y) + height > from.h)
    return kit_sdl::CutFailed(asked,
                              "outside its " + std::to_string(from.w) + " x " + std::to_string(from.h));
  SDL_Rect rect{from.x + x, from.y + y, width, height};
  bool opaque = source->opaque || !source->seeThrough->Any(rect);
  return images.Add({source->texture, rect, source->seeThrough, opaque});
}

int DrawImageAt(int x, int y, int handle, int transparent) {
  kit_sdl::Image* image = kit_sdl::Drawable(handle);
  if (!image) return -1;
  kit_sdl::DrawCommand command;
  command.texture = image->texture;
  command.from = image->rect;
  command.to = SDL_Rect{x, y, image->rect.w, image->rect.h};
  command.blend = kit_sdl::BlendOf(transparent && !image->opaque);
  kit_sdl::AddDraw(std::move(command));
  return 0;
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int flipX,
                     int flipY) {
  kit_sdl::Image* image = kit_sdl::Drawable(handle);
  if (!image || !std::isfinite(scale) || !std::isfinite(angle) || scale <= 0) return -1;
  // The software renderer turns through a surface of the drawn size: refuse absurd sizes.
  if (image->rect.w * scale > kit_sdl::kLargestDrawn || image->rect.h * scale > kit_sdl::kLargestDrawn) return -1;
  float w = static_cast<float>(image->rect.w * scale);
  float h = static_cast<float>(image->rect.h * scale);
  SDL_FRect to{static_cast<float>(x) - w / 2, static_cast<float>(y) - h / 2, w, h};
  // SDL turns clockwise by degrees about the centre of the target rectangle.
  double degrees = angle * 180.0 / std::numbers::pi;
  kit_sdl::DrawCommand command;
  command.texture = image->texture;
  command.from = image->rect;
  command.turned = true;
  command.turnedTo = to;
  command.degrees = degrees;
  command.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // Blended even when opaque: the corners the turn uncovers must stay see-through.
  command.blend = kit_sdl::BlendOf(transparent);
  kit_sdl::AddDraw(std::move(command));
  return 0;
}
