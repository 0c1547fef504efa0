// stream_floor.cpp -- the streaming floor, and one full engine frame showing the same texture on a world quad,
// so the engine's own cost per frame reads as the difference between the two.
#include <benchmark/benchmark.h>

#include "StreamFloor.h"
#include "platform/io/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"

namespace {

using namespace qb::platform;

// A headless 1280 × 720 engine from reset state, shut down and reset again when the benchmark ends.
struct BenchEngine {
  BenchEngine() {
    ResetStaticStateForTests();
    Resources::SetRoot(QB_TEST_RESOURCES_DIR);
    ok = engine.Init();
  }
  ~BenchEngine() {
    engine.Shutdown();
    ResetStaticStateForTests();
  }
  Engine engine{{.headless = true, .width = 1280, .height = 720}};  // the constructor only keeps the options
  bool ok = false;
};

void BM_EngineFrameWithStreamedQuad(benchmark::State& state) {
  BenchEngine bench;
  if (!bench.ok) return state.SkipWithError("engine did not start");
  Engine& engine = bench.engine;
  auto texture = std::make_shared<Texture2D>(512, 512);
  const bool rowZeroAtTop = state.range(0) != 0;
  SceneRegistry::Register("bench", [texture, rowZeroAtTop] {
    SceneObject* quad = CreatePrimitiveQuad();
    quad->transform().localScale = {10, 10, 1};
    auto* renderer = quad->GetComponent<MeshRenderer>();
    renderer->material->mainTexture = texture;
    if (rowZeroAtTop)  // as the frame quad of a game picture: no flip between memory rows and the screen
      for (auto& uv : renderer->mesh->uv) uv.y = 1 - uv.y;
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
}

// An 80 × 25 grid of cells, each a quad of its own with a glyph box of a 256 × 256 atlas and vertex colours:
// the shape of a text-mode screen. Argument 1: glyph rows run down the screen as memory rows do; 0: flipped.
void BM_EngineFrameWithCellGrid(benchmark::State& state) {
  BenchEngine bench;
  if (!bench.ok) return state.SkipWithError("engine did not start");
  Engine& engine = bench.engine;
  const bool memoryOrder = state.range(0) != 0;
  SceneRegistry::Register("grid", [memoryOrder] {
    SceneObject* o = SceneObject::Create("grid");
    auto* r = o->AddComponent<MeshRenderer>();
    r->material = std::make_shared<Material>();
    r->material->blend = BlendMode::VertexColorTexture;
    r->material->mainTexture = std::make_shared<Texture2D>(256, 256);
    auto mesh = std::make_shared<Mesh>();
    const float cw = 16.0f / 80, ch = 10.0f / 25;
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col) {
        const int k = int(mesh->vertices.size());
        const float x = -8 + col * cw, y = 5 - row * ch;
        mesh->vertices.insert(mesh->vertices.end(), {{x, y, 0}, {x + cw, y, 0}, {x, y - ch, 0}, {x + cw, y - ch, 0}});
        const float u = (col % 24) * 10 / 256.0f, v = (row % 13) * 18 / 256.0f, du = 8 / 256.0f, dv = 16 / 256.0f;
        if (memoryOrder)
          mesh->uv.insert(mesh->uv.end(), {{u, v}, {u + du, v}, {u, v + dv}, {u + du, v + dv}});
        else
          mesh->uv.insert(mesh->uv.end(), {{u, v + dv}, {u + du, v + dv}, {u, v}, {u + du, v}});
        mesh->triangles.insert(mesh->triangles.end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
        mesh->colors.insert(mesh->colors.end(), 4, Color{1, 0.9f, 0.1f, 1});
      }
    }
    r->mesh = mesh;
  });
  SceneManager::LoadScene("grid");
  engine.RunFrame();
  for (auto _ : state) engine.RunFrame();
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(qb::bench::BM_StreamFloor)->Unit(benchmark::kMillisecond);
// Argument 1: texture row 0 shown at the top (the game picture's case); 0: a plain quad, drawn flipped.
BENCHMARK(BM_EngineFrameWithStreamedQuad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFrameWithCellGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
