// frame_results.cpp -- what the frame-results parser costs per game step (a typical answer and a palette
// answer), and what a whole catalogue build with the real library costs.
#include <benchmark/benchmark.h>

#include <string>

#include "bridge/dispatcher1.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Resources.h"
#include "play/STATE.h"

namespace {

using namespace qb;

void UseOneGame() {
  auto game = std::make_shared<Zelk2DGame>(0);
  game->appsku = "glim";
  game->resolutions = {{160, 200}};
  dispatcher1::UseGamesForTests({game});
}

// A busy step without sounds (they are the mixer's cost, measured there): the play flag, a step rate, a camera
// target, a key label and a metaaction.
void BM_TypicalStepAnswer(benchmark::State& state) {
  UseOneGame();
  const std::string answer = "playing:1;fps:30;camera:80,100,1;keylabel:5,fire;metaaction:wavestart";
  for (auto _ : state) STATE::process_oneframe_results(answer);
}
BENCHMARK(BM_TypicalStepAnswer);

// The largest answer a game sends: a whole palette of 256 colours.
void BM_PaletteAnswer(benchmark::State& state) {
  UseOneGame();
  std::string answer = "setpalette:";
  for (int i = 0; i < 256; ++i) answer += "C62828";
  for (auto _ : state) STATE::process_oneframe_results(answer);
}
BENCHMARK(BM_PaletteAnswer);

// Asking the real library for its nine games, as start-up and the loading screen do.
void BM_CatalogueBuildRealLibrary(benchmark::State& state) {
  platform::Resources::SetRoot(QB_TEST_RESOURCES_DIR);
  if (!platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) {
    state.SkipWithError("library not loaded");
    return;
  }
  platform::Log::Capture quiet;
  for (auto _ : state) {
    dispatcher1::ReloadGameList();
    benchmark::DoNotOptimize(dispatcher1::MaxGames());
  }
}
BENCHMARK(BM_CatalogueBuildRealLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
