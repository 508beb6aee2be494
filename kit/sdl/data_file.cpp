// Data files are read only when they are regular files, checked on the open
// descriptor itself so that what is checked is what is read.
#include "kit/sdl/data_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "kit/sdl/kit_internal.h"

namespace kit_sdl {

#ifndef _WIN32

SDL_RWops* OpenDataFile(const std::string& file, std::string& why) {
  // O_NONBLOCK: opening a FIFO to read would otherwise wait for a writer, for
  // ever if none comes, before the game could even read a quit event.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::string("cannot be opened: ") + std::strerror(errno);
    return nullptr;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    why = std::string("cannot be examined: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    why = "not a regular file";
    close(fd);
    return nullptr;
  }
  // A regular file's reads never wait; the flag served the open alone.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* stream = fdopen(fd, "rb");
  if (!stream) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
  if (!rw) {
    why = SdlError();
    std::fclose(stream);
  }
  return rw;
}

#else

// Not built here yet: SDL opens the file itself (it takes UTF-8 names there),
// without the check of what it opened.
SDL_RWops* OpenDataFile(const std::string& file, std::string& why) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) why = SdlError();
  return rw;
}

#endif

}  // namespace kit_sdl
