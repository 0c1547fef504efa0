// fuzz_text_frame.cpp -- one 8-bit frame from the library through the dispatcher to the tiled surface, which tells
// a text screen (the "TextModeSurfaceAhead:" header) from pixels, in play and out of it.
// Input: byte 0 and 1 the resolution (1 + 2 × value a side), byte 2 bit 0 playing, bit 1 the header written
// in front; the rest is the frame, zero-padded to width × height as the library's buffer would be.
#include <algorithm>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "bridge/dispatcher1.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "presentation/PresentationSurface1.h"

namespace {

std::vector<unsigned char> g_frame;
unsigned char* FrameBuffer() { return g_frame.data(); }
const char* NoAnswer(int, int) { return ""; }
const char* NoAnswer2(int, const char*) { return ""; }
void NoColour(unsigned int*, int, int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qb;
  if (size < 3) return 0;
  // One engine for the whole run: the static state is reset once, before it starts, not per input.
  static platform::Engine* engine = [] {
    fuzz::StartInput();
    auto* e = new platform::Engine({.headless = true, .width = 64, .height = 64});
    e->Init();
    return e;
  }();
  const int w = 1 + 2 * data[0], h = 1 + 2 * data[1];
  const bool playing = data[2] & 1;
  g_frame.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::vector<uint8_t> bytes;
  if (data[2] & 2) bytes.assign(std::begin("TextModeSurfaceAhead:"), std::end("TextModeSurfaceAhead:") - 1);
  bytes.insert(bytes.end(), data + 3, data + size);
  std::copy_n(bytes.begin(), std::min(bytes.size(), g_frame.size()), g_frame.begin());
  platform::NativeLibrary::InstallForTests({NoAnswer, NoAnswer2, FrameBuffer, NoColour});
  // Play makes the surface once for the game's resolution; so does this, keeping it while the size stays.
  static PresentationSurface1* surface = nullptr;
  static int surfaceW = 0, surfaceH = 0;
  if (!surface || surfaceW != w || surfaceH != h) {
    if (surface) platform::Destroy(surface->sceneObject());
    engine->RunFrame();
    auto game = std::make_shared<Zelk2DGame>(0);
    game->appsku = "qdx";
    game->resolutions = {{static_cast<float>(w), static_cast<float>(h)}};
    dispatcher1::UseGamesForTests({game});
    surface = PresentationSurface1::Create(w, h);
    surfaceW = w;
    surfaceH = h;
  }
  surface->PresentGameFrame(playing);
  surface->PresentGameFrame(!playing);
  return 0;
}
