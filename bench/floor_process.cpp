// floor_process.cpp -- the whole-process floor: a program that only streams a 512 × 512 texture and presents it
// with SDL's software renderer, N frames; offscreen as fast as it goes, or with --window WxH in a window at the
// display's refresh, paced as the engine paces a window. bench/frame_rate.sh runs it beside quillbox runs, and
// bench/start_and_memory.sh times its start as the engine's is timed: from its first static initialiser to its first
// present, which it prints.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "StreamFloor.h"
#include "platform/scene/FramePacer.h"

namespace {

const auto kStarted = std::chrono::steady_clock::now();  // as the engine's clock, at static initialisation

int RunOffscreen(int frames) {
  qb::bench::StreamFloor floor;
  if (!floor.ok()) return std::fprintf(stderr, "floor_process: %s\n", SDL_GetError()), 1;
  for (int f = 0; f < frames; ++f) floor.Frame();
  return 0;
}

int RunInWindow(int frames, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "floor_process: %s\n", SDL_GetError()), 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's framebuffer without GL, as the app's
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  int status = 1;
  if (window) {
    qb::bench::StreamFloor floor(window);
    SDL_DisplayMode mode{};
    qb::platform::FramePacer pacer;
    pacer.SetPeriod(1.0 / (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60));
    if (floor.ok()) {
      for (int f = 0; f < frames; ++f) {
        SDL_PumpEvents();
        floor.Frame();
        if (f == 0)
          std::fprintf(stderr, "floor: first frame presented %.4f s after start\n",
                       std::chrono::duration<double>(std::chrono::steady_clock::now() - kStarted).count());
        pacer.WaitForNextFrame();
      }
      status = 0;
    }
  }
  if (status != 0) std::fprintf(stderr, "floor_process: %s\n", SDL_GetError());
  if (window) SDL_DestroyWindow(window);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 3000, width = 0, height = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--window") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) width = 0;
  }
  if (SDL_Init(0) != 0) return 1;
  const int status = width > 0 && height > 0 ? RunInWindow(frames, width, height) : RunOffscreen(frames);
  SDL_Quit();
  return status;
}
