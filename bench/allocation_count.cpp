// allocation_count.cpp -- libqb_allocation_count.so: put before a whole program with LD_PRELOAD, it counts every heap
// allocation of the process (support/AllocationCounter.h) and every present (SDL_RenderPresent, and the
// SDL_UpdateWindowSurfaceRects of a partial redraw), and prints at exit, on stderr, the allocations made after the
// first QB_SKIP_PRESENTS presents (default 0) and the presents they spread over:
// "ALLOCATIONS: N over P presents". bench/frame_rate.sh divides them.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "support/AllocationCounter.h"

namespace {

using RenderPresentFn = void (*)(SDL_Renderer*);
using UpdateRectsFn = int (*)(SDL_Window*, const SDL_Rect*, int);

RenderPresentFn g_renderPresent = nullptr;  // SDL's own, found at load
UpdateRectsFn g_updateRects = nullptr;
long g_skip = 0;         // presents before the count starts
long g_presents = 0;     // presents so far
long g_startCount = 0;   // allocations when the count started

__attribute__((constructor)) void FindSdl() {
  g_renderPresent = reinterpret_cast<RenderPresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  g_updateRects = reinterpret_cast<UpdateRectsFn>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  if (const char* skip = std::getenv("QB_SKIP_PRESENTS")) g_skip = std::atol(skip);
}

void CountPresent() {
  if (++g_presents == g_skip) g_startCount = qb::bench::Allocations();
}

__attribute__((destructor)) void PrintAllocations() {
  const long counted = g_presents > g_skip ? g_presents - g_skip : 0;
  std::fprintf(stderr, "ALLOCATIONS: %ld over %ld presents\n", qb::bench::Allocations() - g_startCount, counted);
}

}  // namespace

extern "C" {
void SDL_RenderPresent(SDL_Renderer* renderer) {
  CountPresent();
  if (g_renderPresent) g_renderPresent(renderer);
}
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  CountPresent();
  return g_updateRects ? g_updateRects(window, rects, count) : -1;
}
}
