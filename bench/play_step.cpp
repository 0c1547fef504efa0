// play_step.cpp -- one game step of the play scene with the real library on a headless 1280 × 720 PC run:
// the whole engine frame (input, step, picture upload, render) at a frame time that makes a step every frame.
// PlayStep/qdx is the 8-bit tiled path (its 320 × 256 title frame, side tiles included); PlayStep/glim the
// colour path (the library renders into the 512 × 512 texture). PlayRound/* is a round under way (qdx in text
// mode). PlayStepOnly/* leaves the render out: the step's own cost, input to picture upload. PlayPaused/glim is the
// pause menu over a stopped game. The whole-frame runs report heap allocations per frame, SDL's and the game
// library's included (steady play and the pause make none). PlayRound/*_not_kept is PlayRound/* without the kept
// round's once-a-second write, so the two show the cost of keeping it beside the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/Wiring.h"
#include "bridge/KeptRound.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "platform/io/DataFolder.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/StaticState.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "presentation/PresentationSurface1.h"
#include "presentation/PresentationSurface2.h"
#include "support/AllocationCounter.h"

namespace {

using namespace qb;

std::string MakeDataDir() {
  char pattern[] = "/tmp/qb-bench-play-XXXXXX";
  return mkdtemp(pattern) ? pattern : "/tmp";
}

// A headless engine playing sku, one game step per frame.
struct PlayRun {
  explicit PlayRun(const std::string& sku)
      : engine(platform::EngineOptions{.headless = true, .width = 1280, .height = 720, .fixedDt = 1.0f / 30}) {
    platform::Resources::SetRoot(QB_TEST_RESOURCES_DIR);
    platform::DataFolder::SetPath(dataDir);
    ok = engine.Init() && platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH);
    if (!ok) return;
    ProductConfiguration::EnableAllApps = true;
    const auto& games = dispatcher1::AllEnabledGames();
    for (size_t i = 0; i < games.size(); ++i)
      if (games[i]->appsku == sku) dispatcher1::set_currentgameindex(static_cast<int>(i));
    ok = dispatcher1::currentgamesku() == sku;
    platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
    app::InstallWiring();
    platform::SceneManager::LoadScene(test1::kSceneName);
    // Built, started and warm, and past the first once-a-second look at the data block, which saves the block of
    // the fresh data folder (a write of a changed block, not a cost of every frame).
    for (int i = 0; i < 45; ++i) engine.RunFrame();
    dispatcher1::currentgame()->set_fps(30);
  }
  // The last run's engine left its singletons destroyed: without a reset this run would have no device.
  bool reset = (platform::ResetStaticStateForTests(), true);
  std::string dataDir = MakeDataDir();
  platform::Engine engine;
  bool ok = false;
};

void CountAllocationsPerFrame(benchmark::State& state, long before) {
  state.counters["allocs/frame"] = benchmark::Counter(double(bench::Allocations() - before) / double(state.iterations()));
}

void PlayStep(benchmark::State& state, const std::string& sku) {
  PlayRun run(sku);
  if (!run.ok) return state.SkipWithError("no game library or no such game");
  const long before = bench::Allocations();
  for (auto _ : state) run.engine.RunFrame();
  CountAllocationsPerFrame(state, before);
}

void PushKey(SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// A round under way: Return starts it and Space (a fire button) stays held, so the game shoots, scores and sounds.
void PlayRound(benchmark::State& state, const std::string& sku, bool kept) {
  PlayRun run(sku);
  if (!run.ok) return state.SkipWithError("no game library or no such game");
  if (!kept) KeptRound::ResetStaticState();  // nothing is kept from here on
  PushKey(SDLK_RETURN, true);
  run.engine.RunFrame();
  PushKey(SDLK_RETURN, false);
  PushKey(SDLK_SPACE, true);
  for (int i = 0; i < 600; ++i) run.engine.RunFrame();  // most sounds played once, most lists at their size
  const long before = bench::Allocations();
  for (auto _ : state) run.engine.RunFrame();
  CountAllocationsPerFrame(state, before);
  PushKey(SDLK_SPACE, false);
}

void PlayPaused(benchmark::State& state, const std::string& sku) {
  PlayRun run(sku);
  if (!run.ok) return state.SkipWithError("no game library or no such game");
  STATE::currentTest1->PauseTheGame(false);
  for (int i = 0; i < 10; ++i) run.engine.RunFrame();
  if (!STATE::currentTest1Paused) return state.SkipWithError("pausing showed no pause menu");
  const long before = bench::Allocations();
  for (auto _ : state) run.engine.RunFrame();
  CountAllocationsPerFrame(state, before);
}

// The step alone, as the frame makes it: touch, keys, ONEFRAME with its answer, the picture into the surface.
void PlayStepOnly(benchmark::State& state, const std::string& sku) {
  PlayRun run(sku);
  if (!run.ok) return state.SkipWithError("no game library or no such game");
  test1* play = STATE::currentTest1;
  for (auto _ : state) {
    play->UpdateSingleSurfaceTouch();
    test1::UpdateMapKeyboardToHardKeys();
    test1::SendAndClearHardKeys();
    STATE::DispatchOP1AndProcessResults(D1OP1::ONEFRAME, 0);
    if (play->ps1) play->ps1->PresentGameFrame(STATE::playing);
    if (play->ps2) play->ps2->PresentGameFrame();
  }
}

BENCHMARK_CAPTURE(PlayStep, qdx, std::string("qdx"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayStep, glim, std::string("glim"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayRound, qdx, std::string("qdx"), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayRound, glim, std::string("glim"), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayRound, qdx_not_kept, std::string("qdx"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayRound, glim_not_kept, std::string("glim"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayPaused, glim, std::string("glim"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayStepOnly, qdx, std::string("qdx"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayStepOnly, glim, std::string("glim"))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
