// presentation.cpp -- cost of presenting a game frame: the tiled 8-bit path at 320 × 256 (palette fill and
// upload of five tiles, then a whole engine frame), the colour path through the single-texture surface, and
// the text-mode refresh of 2000 cells with and without drawing; beside the streaming floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "StreamFloor.h"
#include "bridge/dispatcher1.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "presentation/PresentationSurface1.h"
#include "presentation/PresentationSurface2.h"
#include "presentation/TextModeSurface.h"

namespace {

using namespace qb;

// A headless 1280 × 720 engine (the floor's size) with an empty scene; made once for all benchmarks.
struct Rig {
  platform::Engine engine{{.headless = true, .width = 1280, .height = 720}};
  bool ready = false;
  Rig() {
    platform::Resources::SetRoot(QB_TEST_RESOURCES_DIR);
    if (!engine.Init()) return;
    platform::SceneRegistry::Register("bench", [] {});
    platform::SceneManager::LoadScene("bench");
    engine.RunFrame();
    ready = true;
  }
  void Clear() {  // a fresh scene for the next benchmark's surface
    platform::SceneManager::LoadScene("bench");
    engine.RunFrame();
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

// A 320 × 256 frame whose indices move every call, so no fill can be skipped.
const std::vector<uint8_t>& NextPixelFrame() {
  static std::vector<uint8_t> frame(320 * 256);
  static uint8_t phase = 0;
  ++phase;
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i + phase);
  return frame;
}

void UploadTiles(PresentationSurface1& s) {
  for (auto* tiles : {&s.t2d_mains256, &s.t2d_aux64})
    for (auto& t : *tiles) benchmark::DoNotOptimize(t->NativeTexture());
}

void BM_Tiled320x256_FillUpload(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ready) return state.SkipWithError("no headless engine");
  rig.Clear();
  auto* s = PresentationSurface1::Create(320, 256);
  for (auto _ : state) {
    s->UpdateWithPixel8Data(NextPixelFrame(), dpe_palette::color_data);
    UploadTiles(*s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Tiled320x256_FillUpload)->Unit(benchmark::kMicrosecond);

// Fill, then one engine frame: clear, the five tile quads drawn, present.
void BM_Tiled320x256_FullFrame(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ready) return state.SkipWithError("no headless engine");
  rig.Clear();
  auto* s = PresentationSurface1::Create(320, 256);
  for (auto _ : state) {
    s->UpdateWithPixel8Data(NextPixelFrame(), dpe_palette::color_data);
    rig.engine.RunFrame();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Tiled320x256_FullFrame)->Unit(benchmark::kMicrosecond);

// The colour path as the play scene runs it: the real library renders game 0 into t2d, then one engine frame.
void BM_Colour_FullFrame(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ready) return state.SkipWithError("no headless engine");
  if (!platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) return state.SkipWithError("no game library");
  dispatcher1::entrypoint1(D1OP1::SETGAMENO, 0);
  dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, 0);
  dispatcher1::entrypoint1(D1OP1::RESET, 1);
  dispatcher1::entrypoint1(D1OP1::GAIN, 0);
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  rig.Clear();
  auto* s = PresentationSurface2::Create(320, 256);
  for (auto _ : state) {
    s->PresentGameFrame();
    rig.engine.RunFrame();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Colour_FullFrame)->Unit(benchmark::kMicrosecond);

// A text frame whose cells change every call.
const std::vector<uint8_t>& NextTextFrame() {
  static std::vector<uint8_t> frame = [] {
    std::vector<uint8_t> f(320 * 256, 0);
    std::memcpy(f.data(), "TextModeSurfaceAhead:", 21);
    return f;
  }();
  static uint8_t phase = 0;
  ++phase;
  for (size_t i = 22; i < 4022; ++i) frame[i] = static_cast<uint8_t>(i * 7 + phase);
  return frame;
}

void BM_TextMode_Refresh2000Cells(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ready) return state.SkipWithError("no headless engine");
  rig.Clear();
  auto info = std::make_shared<TextModeSurfaceInfo>();
  info->width = 12.5f;
  info->height = 9.375f;
  auto* text = TextModeSurface::Create(info);
  for (auto _ : state) {
    std::memcpy(info->data.data(), NextTextFrame().data() + 22, 4000);
    text->Refresh();
    benchmark::DoNotOptimize(text->foreground_mf->mesh->uv.data());
  }
  state.SetItemsProcessed(state.iterations() * TextModeSurface::kCells);
}
BENCHMARK(BM_TextMode_Refresh2000Cells)->Unit(benchmark::kMicrosecond);

// The hand-over from the tiled surface (copy and refresh), then one engine frame drawing both grids.
// Argument 1: every cell changes each frame; 0: the screen stays the same (most text frames change a few cells).
void BM_TextMode_Frame(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ready) return state.SkipWithError("no headless engine");
  rig.Clear();
  auto* s = PresentationSurface1::Create(320, 256);
  const bool changing = state.range(0) != 0;
  const std::vector<uint8_t> steady = NextTextFrame();
  for (auto _ : state) {
    s->Present(changing ? NextTextFrame() : steady, true);
    rig.engine.RunFrame();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextMode_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The floor: the engine's own empty frame, and the bare streaming loop.
void BM_EmptyEngineFrame(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ready) return state.SkipWithError("no headless engine");
  rig.Clear();
  for (auto _ : state) rig.engine.RunFrame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(qb::bench::BM_StreamFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qb::platform::Log::Capture quiet;  // scene and loader lines would sit in the middle of the table
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheRig().engine.Shutdown();
  return 0;
}
