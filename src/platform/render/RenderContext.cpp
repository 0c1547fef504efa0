// RenderContext.cpp -- the current renderer and its generation counter.
#include "platform/render/RenderContext.h"

#include <SDL_pixels.h>

#include "platform/scene/StaticState.h"

namespace qb::platform::RenderContext {
namespace {

// Fields say who sets and who clears them.
struct Context {
  SDL_Renderer* renderer = nullptr;  // set by the engine's Init, cleared by its Shutdown
  uint64_t generation = 1;           // advanced by every Set, so GPU copies made for another renderer are stale
  uint32_t screenFormat = SDL_PIXELFORMAT_RGBA32;  // set with the renderer
};
Context g;

}  // namespace

SDL_Renderer* Current() { return g.renderer; }
uint64_t Generation() { return g.generation; }

void Set(SDL_Renderer* renderer, uint32_t screenFormat) {
  g.renderer = renderer;
  g.screenFormat = screenFormat != 0 ? screenFormat : uint32_t{SDL_PIXELFORMAT_RGBA32};
  ++g.generation;
}

uint32_t ScreenFormat() { return g.screenFormat; }

}  // namespace qb::platform::RenderContext
