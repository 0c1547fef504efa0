// Backdrop.cpp -- the kept lower-layer picture: a render target remade only when the screen's size, format or
// renderer changes, and the record bytes of the layer it shows.
#include "platform/render/Backdrop.h"

#include <SDL_render.h>

#include "platform/render/RenderContext.h"

namespace qb::platform {

bool Backdrop::Shows(std::string_view head, std::string_view tail) const {
  // A texture from an earlier renderer generation never counts as showing anything, even when the
  // bytes match.
  if (!showing_ || !texture_ || generation_ != RenderContext::Generation()) return false;
  const std::string_view shown(shown_.data(), shown_.size());
  // The split point must match too: "ab" then "c" does not equal "a" then "bc", though the joined
  // bytes are the same.
  return headSize_ == head.size() && shown.size() == head.size() + tail.size() && shown.substr(0, headSize_) == head &&
         shown.substr(headSize_) == tail;
}

SDL_Texture* Backdrop::Target(SDL_Renderer* renderer, int w, int h, uint32_t format) {
  // Forgotten even when the same texture is handed back, because the caller is about to draw over
  // it; Shows stays false until Keep.
  showing_ = false;
  if (texture_ && generation_ == RenderContext::Generation() && width_ == w && height_ == h && format_ == format)
    return texture_;
  Release();
  texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!texture_) return nullptr;
  // Without blending, CopyTo replaces the pixels under it instead of mixing with them.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  generation_ = RenderContext::Generation();
  width_ = w;
  height_ = h;
  format_ = format;
  return texture_;
}

void Backdrop::Keep(std::string_view head, std::string_view tail) {
  shown_.assign(head.begin(), head.end());
  shown_.insert(shown_.end(), tail.begin(), tail.end());
  headSize_ = head.size();
  showing_ = texture_ != nullptr;
}

void Backdrop::CopyTo(SDL_Renderer* renderer, const SDL_Rect& part) const {
  // Needs a live texture_, so call it only after Shows has returned true.
  SDL_RenderCopy(renderer, texture_, &part, &part);
}

void Backdrop::Release() {
  // After a generation change the pointer is already dead, so it is dropped without a second
  // destroy.
  if (texture_ && generation_ == RenderContext::Generation()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  showing_ = false;
}

}  // namespace qb::platform
