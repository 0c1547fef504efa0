// D1PixelLoan.h -- the colour buffer dispatcher1 lends the game library's renderer for one call, and its copy
// into a texture. Used through dispatcher1 by the presentation surfaces and the attract demo.
#pragma once

#include <vector>

#include "platform/Types.h"

namespace qb::platform {
class Texture2D;
}

namespace qb {

struct D1PixelLoan {
  static constexpr int kColourSpan = 512;

  // Fields say who sets and who clears them; dispatcher1::ResetStaticState puts them back.
  struct State {
    std::vector<platform::Color32> pixels;  // pixelSpan x pixelSpan entries, made by CallNativeRenderColor and
                                            // kept between frames
    int pixelSpan = 0;                      // set with pixels
    bool pixelsPinned = false;              // set by CallNativeRenderColor for exactly the span of the native
                                            // call, cleared when it returns or throws
  };
  static State state;

  static constexpr std::vector<platform::Color32>& pixels = state.pixels;
  static constexpr int& pixelSpan = state.pixelSpan;
  static constexpr bool& pixelsPinned = state.pixelsPinned;

  // Lends the colour buffer to the native renderer (span x span, flags 0) and returns it. A new zeroed
  // buffer is made when clean is set, none exists or span changed. The buffer is released even when
  // the renderer throws; the exception then propagates and nothing is copied.
  static const std::vector<platform::Color32>& CallNativeRenderColor(int span, bool clean);
  // The same, then writes the buffer into texture (row by row, clipped to its size) as its new picture.
  static void PinTextureAndCallNativeRenderColor(platform::Texture2D& texture, int span, bool clean);
  // The same for a texture that shows only its top-left shownWidth × shownHeight (a surface at its game's
  // resolution): only that part is written.
  static void PinTextureAndCallNativeRenderColor(platform::Texture2D& texture, int span, bool clean, int shownWidth,
                                                 int shownHeight);
};

}  // namespace qb
