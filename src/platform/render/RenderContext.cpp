// RenderContext.cpp -- the current renderer, its generation counter and the fill around a kept rectangle.
#include "platform/render/RenderContext.h"

#include <SDL_pixels.h>
#include <SDL_render.h>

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

void FillAround(SDL_Renderer* renderer, const SDL_Rect& area, const SDL_Rect& keep) {
  const int right = area.x + area.w, bottom = area.y + area.h;
  const SDL_Rect bands[4] = {{area.x, area.y, area.w, keep.y - area.y},
                             {area.x, keep.y + keep.h, area.w, bottom - keep.y - keep.h},
                             {area.x, keep.y, keep.x - area.x, keep.h},
                             {keep.x + keep.w, keep.y, right - keep.x - keep.w, keep.h}};
  for (const SDL_Rect& band : bands)
    if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer, &band);
}

}  // namespace qb::platform::RenderContext
