// stream_floor.cpp -- the streaming floor, and one full engine frame showing the same texture on a world quad,
// so the engine's own cost per frame reads as the difference between the two.
#include <benchmark/benchmark.h>

#include "StreamFloor.h"
#include "platform/Engine.h"
#include "platform/MeshRenderer.h"
#include "platform/Primitives.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"
#include "platform/Texture2D.h"

namespace {

using namespace qb::platform;

void BM_EngineFrameWithStreamedQuad(benchmark::State& state) {
  ResetStaticStateForTests();
  Resources::SetRoot(QB_TEST_RESOURCES_DIR);
  Engine engine({.headless = true, .width = 1280, .height = 720});
  if (!engine.Init()) {
    state.SkipWithError("engine did not start");
    return;
  }
  auto texture = std::make_shared<Texture2D>(512, 512);
  SceneRegistry::Register("bench", [texture] {
    SceneObject* quad = CreatePrimitiveQuad();
    quad->transform().localScale = {10, 10, 1};
    quad->GetComponent<MeshRenderer>()->material->mainTexture = texture;
  });
  SceneManager::LoadScene("bench");
  engine.RunFrame();
  uint32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    Color32* px = texture->data();
    for (size_t i = 0; i < 512u * 512u; ++i) px[i] = {uint8_t(i + frame), uint8_t(i >> 8), uint8_t(frame), 255};
    texture->Apply();
    engine.RunFrame();
  }
  state.SetItemsProcessed(state.iterations());
  engine.Shutdown();
  ResetStaticStateForTests();
}

}  // namespace

BENCHMARK(qb::bench::BM_StreamFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrameWithStreamedQuad)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
