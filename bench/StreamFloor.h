// StreamFloor.h -- the floor every frame benchmark is compared with: stream one 512 × 512 RGBA texture and
// present it on the software renderer, nothing else; offscreen (register BM_StreamFloor beside your own
// benchmark so both run in the same process and on the same machine state) or in a window (floor_process).
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace qb::bench {

// The floor loop's state: an offscreen 1280 × 720 surface (or a window), its software renderer and the texture.
class StreamFloor {
 public:
  explicit StreamFloor(int width = 1280, int height = 720)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
    CreateTexture();
  }
  // In window, through SDL's software renderer on the window's own framebuffer. Does not own the window.
  explicit StreamFloor(SDL_Window* window)
      : surface_(nullptr), renderer_(window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr) {
    CreateTexture();
  }
  ~StreamFloor() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  StreamFloor(const StreamFloor&) = delete;
  StreamFloor& operator=(const StreamFloor&) = delete;

  bool ok() const { return texture_ != nullptr; }

  // One frame: new pixels (a cheap moving pattern, so nothing can be skipped), upload, clear, draw, present.
  void Frame() {
    ++frame_;
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = uint32_t(i + frame_) | 0xFF000000u;
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kSide * 4);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect dst{(w - h) / 2, 0, h, h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

 private:
  void CreateTexture() {
    if (renderer_)
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, kSide, kSide);
  }

  static constexpr int kSide = 512;
  SDL_Surface* surface_;    // null in a window
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint32_t> pixels_ = std::vector<uint32_t>(size_t(kSide) * kSide);
  uint32_t frame_ = 0;
};

inline void BM_StreamFloor(benchmark::State& state) {
  StreamFloor floor;
  if (!floor.ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) floor.Frame();
  state.SetItemsProcessed(state.iterations());
}

}  // namespace qb::bench
