/* Preloaded into a program under measurement: notes the moment of its first
 * SDL_RenderPresent (CLOCK_MONOTONIC, ns) in $BENCH_PRESENT_FILE and, with
 * BENCH_EXIT_AFTER_PRESENT=1, ends the process right after that frame. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef void (*PresentFn)(SDL_Renderer*);

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static PresentFn real = NULL;
  static int presented = 0;
  if (!real) {
    void* found = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    memcpy(&real, &found, sizeof real);
  }
  if (real) real(renderer);
  if (presented++) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* file = getenv("BENCH_PRESENT_FILE");
  if (file) {
    FILE* f = fopen(file, "w");
    if (f) {
      fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
      fclose(f);
    }
  }
  const char* quit = getenv("BENCH_EXIT_AFTER_PRESENT");
  if (quit && quit[0] == '1') _exit(0);
}
