// RenderContext.cpp -- the current renderer and its generation counter.
#include "platform/render/RenderContext.h"

#include "platform/scene/StaticState.h"

namespace qb::platform::RenderContext {
namespace {

SDL_Renderer* g_renderer = nullptr;  // set by the engine's Init, cleared by its Shutdown
uint64_t g_generation = 1;

}  // namespace

SDL_Renderer* Current() { return g_renderer; }
uint64_t Generation() { return g_generation; }

void Set(SDL_Renderer* renderer) {
  g_renderer = renderer;
  ++g_generation;
}

}  // namespace qb::platform::RenderContext
