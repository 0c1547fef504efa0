// floor.cpp -- the browser bench's floor: a page that only streams a fresh 512 × 512 RGBA texture into the canvas
// each animation frame through SDL's renderer (the one the app gets there), built with the app's toolchain and
// sysroot. bench/web/beside_floor.js measures it beside the app; it logs its first present as the app does.
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSide = 512;

struct Floor {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSide) * kSide);
  uint32_t frame = 0;
};
Floor g;

// New pixels (a cheap moving pattern, so nothing can be skipped), upload, clear, draw, present.
void Frame() {
  ++g.frame;
  for (size_t i = 0; i < g.pixels.size(); ++i) g.pixels[i] = uint32_t(i + g.frame) | 0xFF000000u;
  SDL_UpdateTexture(g.texture, nullptr, g.pixels.data(), kSide * 4);
  SDL_RenderClear(g.renderer);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(g.renderer, &w, &h);
  const SDL_Rect dst{(w - h) / 2, 0, h, h};
  SDL_RenderCopy(g.renderer, g.texture, nullptr, &dst);
  SDL_RenderPresent(g.renderer);
  if (g.frame == 1) std::printf("floor: first frame presented\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1280, height = argc > 2 ? std::atoi(argv[2]) : 720;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::printf("floor: %s\n", SDL_GetError()), 1;
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, width, height, 0);
  g.renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (g.renderer)
    g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, kSide, kSide);
  if (!g.texture) return std::printf("floor: %s\n", SDL_GetError()), 1;
  emscripten_set_main_loop(Frame, 0, true);
  return 0;
}
