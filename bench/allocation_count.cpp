// allocation_count.cpp -- libqb_allocation_count.so: put before a whole program with LD_PRELOAD, it counts every heap
// allocation of the process (support/AllocationCounter.h) and every present (SDL_RenderPresent, and the
// SDL_UpdateWindowSurfaceRects of a partial redraw), and prints at exit, on stderr, the allocations made after the
// first QB_SKIP_PRESENTS presents (default 0), up to QB_COUNT_PRESENTS presents more (default: to the exit), the
// presents they spread over, and how many of them SDL made inside its presents and its event polling (the window
// system's own), and when the count ended: "ALLOCATIONS: N over P presents, M inside SDL, ended T s after SDL
// started". bench/frame_rate.sh divides them;
// tests/allocations/window_allocations.sh fails on any beside SDL's.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "support/AllocationCounter.h"

namespace {

using RenderPresentFn = void (*)(SDL_Renderer*);
using UpdateRectsFn = int (*)(SDL_Window*, const SDL_Rect*, int);
using PollEventFn = int (*)(SDL_Event*);

RenderPresentFn g_renderPresent = nullptr;  // SDL's own, found at load
UpdateRectsFn g_updateRects = nullptr;
PollEventFn g_pollEvent = nullptr;
long g_skip = 0;         // presents before the count starts
long g_limit = -1;       // presents counted, -1: all until the exit
long g_presents = 0;     // presents so far
long g_startCount = 0;   // allocations when the count started
long g_endCount = -1;    // allocations when the count ended, -1 while it runs
long g_insideSdl = 0;    // allocations SDL made inside the wrapped calls while the count ran
Uint32 g_endTicks = 0;   // SDL's milliseconds when the count ended

__attribute__((constructor)) void FindSdl() {
  g_renderPresent = reinterpret_cast<RenderPresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  g_updateRects = reinterpret_cast<UpdateRectsFn>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  g_pollEvent = reinterpret_cast<PollEventFn>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
  if (const char* skip = std::getenv("QB_SKIP_PRESENTS")) g_skip = std::atol(skip);
  if (const char* limit = std::getenv("QB_COUNT_PRESENTS")) g_limit = std::atol(limit);
}

bool Counting() { return g_presents >= g_skip && g_endCount < 0; }

void CountPresent() {
  ++g_presents;
  if (g_presents == g_skip) g_startCount = qb::bench::Allocations();
  if (g_limit >= 0 && g_presents == g_skip + g_limit) {
    g_endCount = qb::bench::Allocations();
    g_endTicks = SDL_GetTicks();
  }
}

// Calls SDL's fn, the allocations it makes while the count runs set aside as SDL's own.
template <class Fn>
auto InsideSdl(Fn fn) {
  const bool counting = Counting();
  const long before = qb::bench::Allocations();
  auto result = fn();
  if (counting) g_insideSdl += qb::bench::Allocations() - before;
  return result;
}

__attribute__((destructor)) void PrintAllocations() {
  long counted = g_presents > g_skip ? g_presents - g_skip : 0;
  if (g_limit >= 0 && counted > g_limit) counted = g_limit;
  const long end = g_endCount >= 0 ? g_endCount : qb::bench::Allocations();
  if (g_endTicks == 0) g_endTicks = SDL_GetTicks();
  std::fprintf(stderr, "ALLOCATIONS: %ld over %ld presents, %ld inside SDL, ended %.1f s after SDL started\n",
               end - g_startCount, counted, g_insideSdl, g_endTicks / 1000.0);
}

}  // namespace

extern "C" {
void SDL_RenderPresent(SDL_Renderer* renderer) {
  InsideSdl([&] {
    if (g_renderPresent) g_renderPresent(renderer);
    return 0;
  });
  CountPresent();
}
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  const int result = InsideSdl([&] { return g_updateRects ? g_updateRects(window, rects, count) : -1; });
  CountPresent();
  return result;
}
int SDL_PollEvent(SDL_Event* event) {
  return InsideSdl([&] { return g_pollEvent ? g_pollEvent(event) : 0; });
}
}
