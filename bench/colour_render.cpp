// colour_render.cpp -- cost of one colour frame: the library's render into the lent 512 buffer, the copy into
// the frame texture and its upload to a headless software renderer; the full frame runs beside the streaming
// floor (same texture, same renderer size) so the ratio shows what the bridge adds.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "StreamFloor.h"
#include "bridge/dispatcher1.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Texture2D.h"

namespace {

using namespace qb;

// A headless renderer and the real library with game 0 running; made once for all benchmarks.
struct Rig {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool ready = false;

  Rig() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);  // the floor's size
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    platform::RenderContext::Set(renderer);
    if (!platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) return;
    if (dispatcher1::entrypoint1(D1OP1::GETMAXGAMES, 0) == "max:0") return;  // nothing would be drawn
    dispatcher1::entrypoint1(D1OP1::SETGAMENO, 0);
    dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, 0);
    dispatcher1::entrypoint1(D1OP1::RESET, 1);
    dispatcher1::entrypoint1(D1OP1::GAIN, 0);
    dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
    ready = renderer != nullptr;
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

void BM_ColourRender_NativeCall(benchmark::State& state) {
  if (!TheRig().ready) return state.SkipWithError("no renderer or game library");
  for (auto _ : state) benchmark::DoNotOptimize(dispatcher1::CallNativeRenderColor(dispatcher1::kColourSpan, false).data());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColourRender_NativeCall)->Unit(benchmark::kMicrosecond);

void BM_ColourRender_CallAndCopy(benchmark::State& state) {
  if (!TheRig().ready) return state.SkipWithError("no renderer or game library");
  platform::Texture2D texture(dispatcher1::kColourSpan, dispatcher1::kColourSpan);
  for (auto _ : state) {
    dispatcher1::PinTextureAndCallNativeRenderColor(texture, dispatcher1::kColourSpan, false);
    benchmark::DoNotOptimize(texture.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColourRender_CallAndCopy)->Unit(benchmark::kMicrosecond);

// The whole path as the play screen runs it per frame: render, copy, upload.
void BM_ColourRender_CallCopyUpload(benchmark::State& state) {
  if (!TheRig().ready) return state.SkipWithError("no renderer or game library");
  platform::Texture2D texture(dispatcher1::kColourSpan, dispatcher1::kColourSpan);
  for (auto _ : state) {
    dispatcher1::PinTextureAndCallNativeRenderColor(texture, dispatcher1::kColourSpan, false);
    benchmark::DoNotOptimize(texture.NativeTexture());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColourRender_CallCopyUpload)->Unit(benchmark::kMicrosecond);

// The floor's frame with the bridge in front: render, copy, upload, then clear, draw and present as it does.
void BM_ColourRender_FullFrame(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ready) return state.SkipWithError("no renderer or game library");
  platform::Texture2D texture(dispatcher1::kColourSpan, dispatcher1::kColourSpan);
  const SDL_Rect dst{(rig.surface->w - rig.surface->h) / 2, 0, rig.surface->h, rig.surface->h};
  for (auto _ : state) {
    dispatcher1::PinTextureAndCallNativeRenderColor(texture, dispatcher1::kColourSpan, false);
    SDL_RenderClear(rig.renderer);
    SDL_Texture* native = texture.NativeTexture();
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_NONE);  // the frame is opaque; the GUI draws it unblended too
    SDL_RenderCopy(rig.renderer, native, nullptr, &dst);
    SDL_RenderPresent(rig.renderer);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ColourRender_FullFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(qb::bench::BM_StreamFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qb::platform::Log::Capture quiet;  // the loader's info line would sit in the middle of the table
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
