// Backdrop.h -- the engine's kept picture of a frame's lower layer: the world and the GUI draws up to a see-through
// veil over the whole screen (the pause menu's dim over the frozen game). While that layer stays as it was, a part
// of the screen drawn again starts from one opaque copy of it instead of the world and a blended fill.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Texture;

namespace qb::platform {

class Backdrop {
 public:
  Backdrop() = default;
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;
  ~Backdrop() { Release(); }

  // Whether the kept picture shows the layer whose frame-record bytes are head then tail.
  bool Shows(std::string_view head, std::string_view tail) const;
  // A w × h render target in format for composing the layer into (the kept one when its size and renderer still
  // fit), or null; what it showed is forgotten until Keep.
  SDL_Texture* Target(SDL_Renderer* renderer, int w, int h, uint32_t format);
  // The picture composed into Target now shows the layer of these bytes (copied; the capacity is reused).
  void Keep(std::string_view head, std::string_view tail);
  // Copies part of the kept picture to the same place on the renderer's target, replacing what is there.
  void CopyTo(SDL_Renderer* renderer, const SDL_Rect& part) const;
  // Frees the picture while its renderer lives (the engine's call before it destroys the renderer).
  void Release();

 private:
  SDL_Texture* texture_ = nullptr;
  uint64_t generation_ = 0;  // RenderContext's when texture_ was made: under another, SDL has freed it
  int width_ = 0, height_ = 0;
  uint32_t format_ = 0;
  std::vector<char> shown_;  // head then tail of the layer the picture shows
  size_t headSize_ = 0;
  bool showing_ = false;
};

}  // namespace qb::platform
