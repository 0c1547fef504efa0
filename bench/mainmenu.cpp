// mainmenu.cpp -- one main-menu frame with the attract demo running, beside the streaming floor: the real
// library and catalogue on a headless 1280 × 720 PC run at 30 frames a second, so every frame is a GUI pass,
// one demo step (the library's step and colour render into the 512 × 512 texture) and the render.
// MainMenuFrame/0 is a first run (every game new, a badge on each row); /1 has every game launched once. Each
// reports its heap allocations per frame, SDL's and the game library's included (a steady menu makes none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "StreamFloor.h"
#include "app/RegisterScenes.h"
#include "app/Wiring.h"
#include "bridge/dispatcher1.h"
#include "persistence/Statistics.h"
#include "platform/io/DataFolder.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/StaticState.h"
#include "play/AttractMode.h"
#include "support/AllocationCounter.h"

namespace {

using namespace qb;

std::string MakeDataDir() {
  char pattern[] = "/tmp/qb-bench-menu-XXXXXX";
  return mkdtemp(pattern) ? pattern : "/tmp";
}

// A headless engine showing the main menu over the real catalogue, from reset state, reset again at the end.
struct MenuRun {
  explicit MenuRun(bool everyGameLaunched) {
    platform::Resources::SetRoot(QB_TEST_RESOURCES_DIR);
    platform::DataFolder::SetPath(dataDir);
    ok = engine.Init() && platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH);
    if (!ok) return;
    app::RegisterScenes();
    app::InstallWiring();
    if (everyGameLaunched)
      for (const auto& game : dispatcher1::AllEnabledGames()) Statistics::TallySingleLaunch(game->appsku);
    platform::SceneManager::LoadScene("mainmenu");
    for (int i = 0; i < 30; ++i) engine.RunFrame();  // built, demo started, text cache warm
    ok = AttractMode::IsRunning();
  }
  ~MenuRun() {
    engine.Shutdown();
    platform::ResetStaticStateForTests();
  }
  bool reset = (platform::ResetStaticStateForTests(), true);
  std::string dataDir = MakeDataDir();
  platform::Engine engine{{.headless = true, .width = 1280, .height = 720, .fixedDt = 1.0f / 30}};
  bool ok = false;
};

void MainMenuFrame(benchmark::State& state) {
  MenuRun run(state.range(0) != 0);
  if (!run.ok) return state.SkipWithError("no game library, or the menu did not start its demo");
  const long before = bench::Allocations();
  for (auto _ : state) run.engine.RunFrame();
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs/frame"] = benchmark::Counter(double(bench::Allocations() - before) / double(state.iterations()));
}

BENCHMARK(bench::BM_StreamFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
