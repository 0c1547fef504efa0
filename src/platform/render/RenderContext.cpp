// RenderContext.cpp -- the current renderer and its generation counter.
#include "platform/render/RenderContext.h"

#include "platform/scene/StaticState.h"

namespace qb::platform::RenderContext {
namespace {

// Fields say who sets and who clears them.
struct Context {
  SDL_Renderer* renderer = nullptr;  // set by the engine's Init, cleared by its Shutdown
  uint64_t generation = 1;           // advanced by every Set, so GPU copies made for another renderer are stale
};
Context g;

}  // namespace

SDL_Renderer* Current() { return g.renderer; }
uint64_t Generation() { return g.generation; }

void Set(SDL_Renderer* renderer) {
  g.renderer = renderer;
  ++g.generation;
}

}  // namespace qb::platform::RenderContext
