// RenderContext.h -- the SDL renderer the engine draws with this run, shared by textures, the GUI and the world pass.
// The engine sets it at start-up (and again when a headless surface is resized); everything else only reads it.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Rect;

namespace qb::platform::RenderContext {

SDL_Renderer* Current();  // null before the engine starts or after it shuts down
// Counts renderer changes: an SDL_Texture made under another generation belongs to a dead renderer (SDL freed it).
uint64_t Generation();
// The engine's call; bumps the generation. screenFormat is the SDL pixel format of what the renderer draws into
// (0: unknown, taken as RGBA32).
void Set(SDL_Renderer* renderer, uint32_t screenFormat = 0);
// The screen's pixel format: a picture drawn without blending is kept in it, so SDL's copies of it need no per-pixel
// conversion (and its scaled copies take SDL's fast stretch).
uint32_t ScreenFormat();

// Fills area but keep (inside it), with the renderer's draw colour and blend mode: the four bands around keep,
// which a draw that follows overwrites anyway.
void FillAround(SDL_Renderer* renderer, const SDL_Rect& area, const SDL_Rect& keep);

}  // namespace qb::platform::RenderContext
