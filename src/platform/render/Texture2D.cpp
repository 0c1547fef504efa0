// Texture2D.cpp -- CPU pixels, file decoding (SDL_image) and the lazy upload to the current renderer.
#include "platform/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/io/Log.h"
#include "platform/render/RenderContext.h"

namespace qb::platform {
namespace {

// Pictures that arrive as bytes (HTTP answers) come from outside: a few kilobytes of PNG or JPEG can claim a
// size whose pixels would not fit in memory, so sizes beyond these are refused, judged by the header before
// the decoder allocates anything. Formats whose size cannot be read that way are not taken from outside.
constexpr uint32_t kMaxImageSide = 8192;
constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;

bool AcceptableImageSize(uint64_t width, uint64_t height) {
  return width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
}

// The size a PNG's header gives, read before anything is decoded; false for bytes that are no PNG.
bool PngHeaderSize(const uint8_t* b, size_t size, uint32_t& width, uint32_t& height) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 24 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  auto be32 = [](const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; };
  width = be32(b + 16);
  height = be32(b + 20);
  return true;
}

// The size a JPEG's frame header gives, found by walking its segments up to the first start-of-frame marker;
// false for bytes that are no JPEG or end before one.
bool JpegHeaderSize(const uint8_t* b, size_t size, uint32_t& width, uint32_t& height) {
  if (size < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  for (size_t at = 2; at + 9 <= size;) {
    if (b[at] != 0xFF) return false;
    const uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      height = uint32_t(b[at + 5]) << 8 | b[at + 6];
      width = uint32_t(b[at + 7]) << 8 | b[at + 8];
      return true;
    }
    at += 2 + (size_t(b[at + 2]) << 8 | b[at + 3]);
  }
  return false;
}

uint64_t g_lastChangeStamp = 0;  // the counter behind every texture's change stamp; never reset, so stamps never repeat

uint64_t NextChangeStamp() { return ++g_lastChangeStamp; }

// Formats whose 32-bit pixels are 0xAARRGGBB (the alpha byte ignored or not), the usual window surfaces.
bool IsXrgb(uint32_t format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

// The pixels (span entries a row) as such words, into a locked texture: SDL_ConvertPixels would do it too, but
// allocates each time.
void WriteXrgb(const Color32* pixels, int span, int width, int height, uint8_t* out, int outPitch) {
  for (int y = 0; y < height; ++y) {
    const Color32* row = pixels + size_t(y) * span;
    auto* words = reinterpret_cast<uint32_t*>(out + size_t(y) * outPitch);
    for (int x = 0; x < width; ++x)
      words[x] = uint32_t(row[x].a) << 24 | uint32_t(row[x].r) << 16 | uint32_t(row[x].g) << 8 | row[x].b;
  }
}

void LogRefusedSize(uint64_t width, uint64_t height) {
  Log::Warning("TEXTURE: Refused image bytes of " + std::to_string(width) + "x" + std::to_string(height) +
               ": larger than a picture from outside may be");
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(size_t(width_) * height_, Color32{}),
      changeStamp_(NextChangeStamp()) {}

Texture2D::~Texture2D() { ReleaseNative(); }

void Texture2D::ReleaseNative() {
  // A texture from an older generation died with its renderer; destroying it again would be a double free.
  if (native_ && nativeGeneration_ == RenderContext::Generation()) SDL_DestroyTexture(native_);
  if (flipped_ && flippedGeneration_ == RenderContext::Generation()) SDL_DestroyTexture(flipped_);
  for (FlippedCopy& copy : flippedCopies_) {
    if (copy.texture && copy.generation == RenderContext::Generation()) SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
  }
  if (tinted_ && tintedGeneration_ == RenderContext::Generation()) SDL_DestroyTexture(tinted_);
  for (ShapedCopy& copy : shaped)
    if (copy.texture && copy.generation == RenderContext::Generation()) SDL_DestroyTexture(copy.texture);
  shaped.clear();
  native_ = flipped_ = tinted_ = nullptr;
}

std::shared_ptr<Texture2D> Texture2D::FromSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    Log::Warning(std::string("TEXTURE: Failed to convert surface: ") + SDL_GetError());
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
  const size_t rowBytes = size_t(rgba->w) * sizeof(Color32);
  for (int y = 0; y < rgba->h; ++y)  // file rows run top down; ours run bottom up
    std::memcpy(texture->pixels_.data() + size_t(rgba->h - 1 - y) * rgba->w, bytes + size_t(y) * rgba->pitch, rowBytes);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& filePath) {
  SDL_Surface* surface = IMG_Load(filePath.c_str());
  if (!surface) {
    Log::Warning("TEXTURE: Failed to load '" + filePath + "': " + IMG_GetError());
    return nullptr;
  }
  auto texture = FromSurface(surface);
  SDL_FreeSurface(surface);
  if (texture) texture->name = filePath;
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const void* bytes, size_t size) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  uint32_t w = 0, h = 0;
  if (!b || !(PngHeaderSize(b, size, w, h) || JpegHeaderSize(b, size, w, h))) {
    Log::Warning("TEXTURE: Refused image bytes that are neither PNG nor JPEG");
    return nullptr;
  }
  if (!AcceptableImageSize(w, h)) {
    LogRefusedSize(w, h);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(std::min<size_t>(size, INT32_MAX)));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    Log::Warning(std::string("TEXTURE: Failed to decode image bytes: ") + IMG_GetError());
    return nullptr;
  }
  if (!AcceptableImageSize(uint64_t(surface->w), uint64_t(surface->h))) {  // a decoder that disagreed with the header
    LogRefusedSize(uint64_t(surface->w), uint64_t(surface->h));
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto texture = FromSurface(surface);
  SDL_FreeSurface(surface);
  return texture;
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::Warning("TEXTURE: SetPixels32 given " + std::to_string(pixels.size()) + " pixels for a " +
                 std::to_string(width_) + "x" + std::to_string(height_) + " texture");
    return;
  }
  pixels_ = pixels;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[size_t(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * width_ + x] = color;
}

void Texture2D::Apply() {
  dirty_ = flippedDirty_ = tintedDirty_ = true, uniformKnown_ = false;
  for (FlippedCopy& copy : flippedCopies_) copy.dirty = true;
  for (ShapedCopy& copy : shaped) copy.stale = true;
  changeStamp_ = NextChangeStamp();
}

void Texture2D::WriteFrame(const Color32* frame, int span, int width, int height) {
  width = std::clamp(width, 0, std::min(span, width_));
  height = std::clamp(height, 0, height_);
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels_.data() + size_t(y) * width_, frame + size_t(y) * span, size_t(width) * sizeof(Color32));
  // Written in part only over a copy that holds the rest already, made on this renderer in the screen's format.
  const uint32_t screen = RenderContext::ScreenFormat();
  const bool inPlace = !dirty_ && native_ && nativeGeneration_ == RenderContext::Generation() && opaque &&
                       IsXrgb(screen) && RenderContext::Current();
  Apply();
  if (!inPlace || width == 0 || height == 0) return;  // the next NativeTexture uploads all of it
  const SDL_Rect part{0, 0, width, height};
  void* locked = nullptr;
  int lockedPitch = 0;
  if (SDL_LockTexture(native_, &part, &locked, &lockedPitch) != 0) return;
  WriteXrgb(frame, span, width, height, static_cast<uint8_t*>(locked), lockedPitch);
  SDL_UnlockTexture(native_);
  dirty_ = false;
}

std::optional<Color32> Texture2D::UniformColor() {
  if (!uniformKnown_) {
    const Color32 first = pixels_.front();
    const bool same = std::all_of(pixels_.begin(), pixels_.end(), [&](Color32 p) { return p == first; });
    uniform_ = same ? std::optional<Color32>(first) : std::nullopt;
    uniformKnown_ = true;
  }
  return uniform_;
}

SDL_Texture* Texture2D::NativeTexture() { return Upload(native_, nativeGeneration_, dirty_, false); }

SDL_Texture* Texture2D::NativeTextureFlipped() { return Upload(flipped_, flippedGeneration_, flippedDirty_, true); }

SDL_Texture* Texture2D::NativeTextureFlipped(size_t copy) {
  if (copy == 0) return NativeTextureFlipped();
  FlippedCopy& c = flippedCopies_[std::min(copy, flippedCopies_.size()) - 1];
  return Upload(c.texture, c.generation, c.dirty, true);
}

SDL_Texture* Texture2D::NativeTinted(Color32 tint, bool flipped) {
  if (tint != tintedColour_ || flipped != tintedFlipped_) tintedDirty_ = true;
  tintedColour_ = tint;
  tintedFlipped_ = flipped;
  return Upload(tinted_, tintedGeneration_, tintedDirty_, flipped, tint);
}

SDL_Texture* Texture2D::Upload(SDL_Texture*& native, unsigned long long& generation, bool& dirty, bool flipped,
                               Color32 tint) {
  SDL_Renderer* renderer = RenderContext::Current();
  if (!renderer) return nullptr;
  if (native && generation != RenderContext::Generation()) native = nullptr;  // freed with its renderer
  const uint32_t format = opaque && IsXrgb(RenderContext::ScreenFormat()) ? RenderContext::ScreenFormat()
                                                                          : uint32_t{SDL_PIXELFORMAT_RGBA32};
  if (!native) {
    native = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!native) {
      Log::Warning(std::string("TEXTURE: Failed to create renderer texture: ") + SDL_GetError());
      return nullptr;
    }
    generation = RenderContext::Generation();
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    dirty = true;
  }
  if (dirty) {
    const Color32* source = pixels_.data();
    if (flipped) {
      flipScratch_.resize(pixels_.size());
      for (int y = 0; y < height_; ++y)
        std::memcpy(flipScratch_.data() + size_t(height_ - 1 - y) * width_, pixels_.data() + size_t(y) * width_,
                    size_t(width_) * sizeof(Color32));
      source = flipScratch_.data();
    }
    if (tint != Color32{255, 255, 255, 255}) {
      flipScratch_.resize(pixels_.size());
      for (size_t i = 0; i < pixels_.size(); ++i) flipScratch_[i] = source[i] * tint;  // in place when source is the scratch
      source = flipScratch_.data();
    }
    const int pitch = width_ * int(sizeof(Color32));
    void* locked = nullptr;
    int lockedPitch = 0;
    if (format == SDL_PIXELFORMAT_RGBA32) {
      SDL_UpdateTexture(native, nullptr, source, pitch);
    } else if (SDL_LockTexture(native, nullptr, &locked, &lockedPitch) == 0) {
      WriteXrgb(source, width_, width_, height_, static_cast<uint8_t*>(locked), lockedPitch);
      SDL_UnlockTexture(native);
    }
    dirty = false;
  }
  SDL_SetTextureScaleMode(native, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return native;
}

}  // namespace qb::platform
