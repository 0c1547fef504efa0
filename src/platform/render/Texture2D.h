// Texture2D.h -- an RGBA8 picture kept on the CPU and uploaded to the renderer on demand.
// Used by materials (world quads), the GUI (DrawTexture), HTTP texture answers and the presentation surfaces.
//
// Pixel convention: the array holds rows one after another, row 0 first; texture coordinate v = 0 is row 0 and
// grows with the row number, so row 0 is the BOTTOM of the picture when the texture is drawn plainly. Images
// loaded from files are flipped on load, so row 0 is the image's bottom row. The GPU copy is uploaded in
// memory order (first row at SDL tex-coord t = 0), hence drawing code passes t = v.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

struct SDL_Texture;
struct SDL_Surface;

namespace qb::platform {

enum class FilterMode { Point, Bilinear };

class Texture2D {
 public:
  Texture2D(int width, int height);  // every pixel opaque black; sizes below 1 become 1
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  // An image file (PNG etc.), flipped so row 0 is its bottom row; null and a "TEXTURE:" line on failure.
  static std::shared_ptr<Texture2D> Load(const std::string& filePath);
  // Same for encoded image bytes (an HTTP answer), PNG or JPEG only; null and a log line for another format,
  // bytes that do not decode, or a picture larger than 8192 on a side or 4096 x 4096 in all (judged by its
  // header, before anything is decoded).
  static std::shared_ptr<Texture2D> LoadFromMemory(const void* bytes, size_t size);
  // Copies an SDL surface of any format, flipping it as Load does; null on failure. Does not take ownership.
  static std::shared_ptr<Texture2D> FromSurface(SDL_Surface* surface);

  int width() const { return width_; }
  int height() const { return height_; }

  std::vector<Color32> GetPixels32() const { return pixels_; }
  void SetPixels32(const std::vector<Color32>& pixels);  // must hold width × height entries, else logs and ignores
  Color32* data() { return pixels_.data(); }               // width × height entries, row 0 first; call Apply after
  const Color32* data() const { return pixels_.data(); }
  Color32 GetPixel(int x, int y) const;        // clamped to the edges, as sampling is
  void SetPixel(int x, int y, Color32 color);  // ignored outside the picture
  // The next NativeTexture() uploads the pixels; every copy made from them is made again when next asked for; the
  // change stamp moves on.
  void Apply();
  // A frame written as the picture's top-left width × height pixels (clipped to its size), frame holding span
  // entries a row; the rest keeps its pixels. Apply's effect follows, but the renderer's copy of an opaque
  // picture (a game's, written every step) is written straight from frame into the locked texture, only that
  // part, in the screen's format. The CPU pixels take the same part, so later reads, the other copies and a new
  // renderer show it.
  void WriteFrame(const Color32* frame, int span, int width, int height);
  // Unique to this texture and this content: a new texture and every Apply take the next number of one counter
  // shared by all textures. A frame that shows the same stamps shows the same pictures.
  uint64_t changeStamp() const { return changeStamp_; }

  FilterMode filterMode = FilterMode::Point;
  // Drawn only without blending (a game's picture): its renderer copies are kept in the screen's pixel format
  // (RenderContext::ScreenFormat), converted as they are uploaded, and show it as if every pixel were opaque. Set
  // before the first draw.
  bool opaque = false;
  std::string name;  // for log lines and tests

  // The renderer's copy, uploaded first if Apply was called since; made on the current renderer (RenderContext).
  // Null when there is no renderer. Owned by this texture; valid until the next call or the renderer changes.
  SDL_Texture* NativeTexture();
  // The same picture with its rows in the opposite order (memory row 0 at SDL's bottom edge), made and
  // uploaded only when asked for. Drawing it with a plain copy shows a loaded image upright; SDL's software
  // copy-with-flip is very slow, so drawing code prefers this. Same ownership and lifetime as NativeTexture.
  SDL_Texture* NativeTextureFlipped();
  // Copy number copy (1 to kFlippedCopies - 1; 0 is NativeTextureFlipped) of that picture. SDL's software blitter
  // makes a texture's blit anew, and allocates, whenever the next copy of it is stretched and the last was not (or
  // the other way round), or is colour-modulated and the last was not: a picture drawn in several such ways every
  // frame (a nine-sliced frame's corners and edges, tinted and not) keeps one copy per way. Same lifetime.
  static constexpr size_t kFlippedCopies = 4;
  SDL_Texture* NativeTextureFlipped(size_t copy);
  // The picture with every pixel multiplied by tint (rows flipped as NativeTextureFlipped when flipped), made
  // when first asked for that tint and kept until Apply or another tint: the software renderer's
  // colour-modulated copies are far slower than plain ones. Same ownership and lifetime as NativeTexture.
  SDL_Texture* NativeTinted(Color32 tint, bool flipped);
  // The picture as the GUI draws it scaled or turned with blending (or nine-sliced at a pulsing size), rendered
  // once into a texture of that shape; found, filled and reused by GuiDraw.cpp. One copy per way the picture is
  // drawn (shape, source rectangle, tint), so a picture drawn in several ways every frame (buttons sharing it, a
  // ring at two sizes, an arrow at eight turns, a pulse's sizes) keeps them all instead of making one copy again
  // and again. Apply makes them stale; destroyed with this texture.
  struct ShapedCopy {
    SDL_Texture* texture = nullptr;
    unsigned long long generation = 0;  // RenderContext generation of texture
    bool stale = true;                  // set by Apply
    int width = 0, height = 0;          // the texture's size: the drawn shape's bounding box
    int sourceX = 0, sourceY = 0, sourceW = 0, sourceH = 0;
    float drawnW = 0, drawnH = 0, degrees = 0;
    Color32 tint{255, 255, 255, 255};
    bool flipped = false;
    // A nine-sliced frame drawn whole (the source fields then hold its borders): where its inner grid lines fall,
    // in pixels from its top-left corner, left, right, top and bottom.
    bool nineSliced = false;
    int cuts[4] = {0, 0, 0, 0};
    uint64_t lastUsed = 0;  // shapedUses when it was last drawn: the longest unused goes first
  };
  std::vector<ShapedCopy> shaped;
  uint64_t shapedUses = 0;  // counts the draws from shaped
  // The one colour of every pixel, or nullopt when they differ; worked out on the first call after Apply.
  // A GUI draw of such a picture is a plain filled rectangle, which the software renderer does far faster.
  std::optional<Color32> UniformColor();

 private:
  void ReleaseNative();
  SDL_Texture* Upload(SDL_Texture*& native, unsigned long long& generation, bool& dirty, bool flipped,
                      Color32 tint = {255, 255, 255, 255});

  int width_;
  int height_;
  std::vector<Color32> pixels_;
  bool dirty_ = true;
  uint64_t changeStamp_;
  SDL_Texture* native_ = nullptr;
  unsigned long long nativeGeneration_ = 0;  // RenderContext generation native_ was made under
  bool flippedDirty_ = true;
  SDL_Texture* flipped_ = nullptr;
  unsigned long long flippedGeneration_ = 0;
  struct FlippedCopy {
    SDL_Texture* texture = nullptr;
    unsigned long long generation = 0;
    bool dirty = true;
  };
  std::array<FlippedCopy, kFlippedCopies - 1> flippedCopies_;
  std::vector<Color32> flipScratch_;
  bool tintedDirty_ = true;
  SDL_Texture* tinted_ = nullptr;
  unsigned long long tintedGeneration_ = 0;
  Color32 tintedColour_{255, 255, 255, 255};
  bool tintedFlipped_ = false;
  bool uniformKnown_ = false;
  std::optional<Color32> uniform_;
};

}  // namespace qb::platform
