// D1WorkBuffer.cpp -- copying the game's 8-bit frame, and the placeholder frame.
#include "bridge/D1WorkBuffer.h"

#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "bridge/dispatcher1.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/Random.h"

namespace qb {

namespace {

constexpr std::string_view kTextModeMarker = "TextModeSurfaceAhead:";
// No picture the surfaces take is wider or taller than the colour buffer; a game claiming more would have
// the shell read far past the end of its work buffer.
constexpr int kMaxFrameSide = D1PixelLoan::kColourSpan;

}  // namespace

D1WorkBuffer::State D1WorkBuffer::state;

bool D1WorkBuffer::IsTextModeFrame(std::span<const uint8_t> frame) {
  return frame.size() >= kTextModeMarker.size() &&
         std::memcmp(frame.data(), kTextModeMarker.data(), kTextModeMarker.size()) == 0;
}

std::vector<uint8_t> D1WorkBuffer::MakePlaceholderFrame(int width, int height, uint32_t seed) {
  if (width <= 0 || height <= 0) return {};
  std::mt19937 rng(seed);
  std::vector<uint8_t> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
  std::bernoulli_distribution coin(0.5);
  for (auto& b : frame) b = coin(rng) ? 8 : 0;
  auto k = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 254)(rng));
  for (int x = 0; x < width; ++x) {
    int d = x * height / width;
    frame[static_cast<size_t>(d) * width + x] = k;
    frame[static_cast<size_t>(height - 1 - d) * width + x] = k;
  }
  return frame;
}

D1WorkBuffer::Frame8 D1WorkBuffer::getkpworkbuf() {
  platform::Vector2 res = dispatcher1::currentgameresolution();
  int w = static_cast<int>(res.x), h = static_cast<int>(res.y);
  if (w <= 0 || h <= 0) return {};
  if (w > kMaxFrameSide || h > kMaxFrameSide) {
    if (!state.warnedOutsizedFrame)
      platform::Log::Warning("DISPATCHER: the game's resolution " + std::to_string(w) + "x" + std::to_string(h) +
                             " is larger than any picture; frame skipped");
    state.warnedOutsizedFrame = true;
    return {};
  }
  size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (dispatcher1::PlatformCarriesNativeLibrary()) {
    const unsigned char* src = platform::NativeLibrary::CallGetKpWorkBuf();
    if (!src) {
      if (!state.warnedNullWorkBuffer)
        platform::Log::Warning("DISPATCHER: the library has no work buffer; frame skipped");
      state.warnedNullWorkBuffer = true;
      return {};
    }
    state.workbuf.assign(src, src + size);
  } else {
    // Drawn from the shell's random source, so a seeded test run shows the same placeholder.
    state.workbuf = MakePlaceholderFrame(w, h, static_cast<uint32_t>(platform::Random::Range(0, 0x7fffffff)));
  }
  return {state.workbuf, w, h};
}

}  // namespace qb
