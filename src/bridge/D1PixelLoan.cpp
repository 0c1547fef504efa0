// D1PixelLoan.cpp -- lending the colour buffer to the game library's renderer.
#include "bridge/D1PixelLoan.h"

#include <algorithm>
#include <string>

#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/render/Texture2D.h"

namespace qb {

using platform::Color32;

namespace {

// Marks the colour buffer as lent to the library for exactly the span of the native call.
class PixelPin {
 public:
  PixelPin() { D1PixelLoan::pixelsPinned = true; }
  ~PixelPin() { D1PixelLoan::pixelsPinned = false; }
  PixelPin(const PixelPin&) = delete;
  PixelPin& operator=(const PixelPin&) = delete;
};

}  // namespace

D1PixelLoan::State D1PixelLoan::state;

const std::vector<Color32>& D1PixelLoan::CallNativeRenderColor(int span, bool clean) {
  if (span <= 0) {
    platform::Log::Error("DISPATCHER: colour render refused span " + std::to_string(span));
    return pixels;
  }
  if (pixelsPinned) {  // a nested call would free the buffer the library is writing into
    platform::Log::Error("DISPATCHER: colour render called again while the buffer is lent out; ignored");
    return pixels;
  }
  if (clean || pixels.empty() || span != pixelSpan) {
    pixels = std::vector<Color32>(static_cast<size_t>(span) * static_cast<size_t>(span), Color32{0, 0, 0, 0});
    pixelSpan = span;
  }
  PixelPin pin;
  platform::NativeLibrary::CallRenderColor(reinterpret_cast<unsigned int*>(pixels.data()), span, 0);
  return pixels;
}

void D1PixelLoan::PinTextureAndCallNativeRenderColor(platform::Texture2D& texture, int span, bool clean) {
  PinTextureAndCallNativeRenderColor(texture, span, clean, span, span);
}

void D1PixelLoan::PinTextureAndCallNativeRenderColor(platform::Texture2D& texture, int span, bool clean,
                                                     int shownWidth, int shownHeight) {
  const auto& frame = CallNativeRenderColor(span, clean);
  if (frame.empty()) return;
  texture.WriteFrame(frame.data(), pixelSpan, std::min(shownWidth, pixelSpan), std::min(shownHeight, pixelSpan));
}

}  // namespace qb
