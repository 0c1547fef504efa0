// RenderContext.h -- the SDL renderer the engine draws with this run, shared by textures, the GUI and the world pass.
// The engine sets it at start-up (and again when a headless surface is resized); everything else only reads it.
#pragma once

#include <cstdint>

struct SDL_Renderer;

namespace qb::platform::RenderContext {

SDL_Renderer* Current();  // null before the engine starts or after it shuts down
// Counts renderer changes: an SDL_Texture made under another generation belongs to a dead renderer (SDL freed it).
uint64_t Generation();
void Set(SDL_Renderer* renderer);  // the engine's call; bumps the generation

}  // namespace qb::platform::RenderContext
