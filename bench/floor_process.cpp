// floor_process.cpp -- the whole-process floor: a program that only streams a 512 × 512 texture and presents it
// on the headless software renderer, N frames. bench/frame_rate.sh runs it beside a headless quillbox run.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "StreamFloor.h"

int main(int argc, char** argv) {
  int frames = 3000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
  if (SDL_Init(0) != 0) return 1;
  {
    qb::bench::StreamFloor floor;
    if (!floor.ok()) {
      std::fprintf(stderr, "floor_process: %s\n", SDL_GetError());
      return 1;
    }
    for (int f = 0; f < frames; ++f) floor.Frame();
  }
  SDL_Quit();
  return 0;
}
