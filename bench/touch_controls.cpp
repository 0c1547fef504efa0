// touch_controls.cpp -- one play frame on a headless 1080 × 1920 phone with the busiest layout (vab8+2: the
// floating stick and two fire buttons) and three fingers down, one of them dragging the stick in a circle,
// beside the same frame with the controls taken away; with the heap allocations each frame makes. The game
// is the real library's input lab in a round, so the controls are shown and feeding it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/Wiring.h"
#include "bridge/ControlSchemes.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/io/LaunchOptions.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "support/AllocationCounter.h"
#include "touch/UIButtonFactory.h"

namespace {

using namespace qb;
namespace Inject = platform::Input::Inject;

constexpr int kW = 1080, kH = 1920;
constexpr platform::Vector2 kStick{270, kH - 1700.0f}, kFire1{945, kH - 1785.0f}, kFire2{675, kH - 1785.0f};

std::string MakeDataDir() {
  char pattern[] = "/tmp/qb-bench-touch-XXXXXX";
  return mkdtemp(pattern) ? pattern : "/tmp";
}

// The input lab in a round on a touch phone, the vab8+2 layout shown and three fingers on it.
struct TouchRun {
  TouchRun() : engine(platform::EngineOptions{.headless = true, .width = kW, .height = kH, .fixedDt = 1.0f / 60}) {
    platform::Resources::SetRoot(QB_TEST_RESOURCES_DIR);
    platform::DataFolder::SetPath(dataDir);
    platform::LaunchOptions::Current().device = "touch";
    platform::Device::SetPlatformKind(platform::PlatformKind::Android);
    platform::Input::SetMouseIsFinger(true);
    ok = engine.Init() && platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH);
    if (!ok) return;
    app::InstallWiring();
    ProductConfiguration::EnableAllApps = true;
    const auto& games = dispatcher1::AllEnabledGames();
    for (size_t i = 0; i < games.size(); ++i)
      if (games[i]->appsku == "test") dispatcher1::set_currentgameindex(static_cast<int>(i));
    dispatcher1::currentgame()->SetCurrentControlSchemeNo(ControlSchemes::FindControlScheme("vab8+2"));
    platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
    platform::SceneManager::LoadScene(test1::kSceneName);
    Frames(20);
    OnEvents([] { Inject::TouchBegin(9, {kW - 60.0f, 60}); });  // OK starts a round
    OnEvents([] { Inject::TouchEnd(9, {kW - 60.0f, 60}); });
    Frames(30);  // the play controls slide in
    OnEvents([] {
      Inject::TouchBegin(1, kStick);
      Inject::TouchBegin(2, kFire1);
      Inject::TouchBegin(3, kFire2);
    });
    ok = STATE::playing && STATE::CurrentUIButtons;
    hook = engine.AddHook(platform::FrameHook::AfterEvents, [this] {
      const float a = static_cast<float>(++frame) * 0.2f;  // the stick finger circles, 100 px out
      Inject::TouchMove(1, {kStick.x + 100 * std::cos(a), kStick.y + 100 * std::sin(a)});
    });
    Frames(10);
  }
  ~TouchRun() { engine.RemoveHook(hook); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  void OnEvents(void (*inject)()) {
    const int id = engine.AddHook(platform::FrameHook::AfterEvents, inject);
    engine.RunFrame();
    engine.RemoveHook(id);
  }
  // The last run's engine left its singletons destroyed: without a reset this run would have no device.
  bool reset = (platform::ResetStaticStateForTests(), true);
  std::string dataDir = MakeDataDir();
  platform::Engine engine;
  bool ok = false;
  int hook = 0;
  int frame = 0;
};

void Measure(benchmark::State& state, TouchRun& run) {
  const long before = bench::Allocations();
  for (auto _ : state) run.engine.RunFrame();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
}

void BM_PlayFrame_StickAndTwoButtons_ThreeFingers(benchmark::State& state) {
  TouchRun run;
  if (!run.ok) return state.SkipWithError("no game library, or the input lab did not start a round");
  Measure(state, run);
}

void BM_PlayFrame_NoControls_ThreeFingers(benchmark::State& state) {
  TouchRun run;
  if (!run.ok) return state.SkipWithError("no game library, or the input lab did not start a round");
  platform::Destroy(STATE::CurrentUIButtons);
  STATE::CurrentUIButtons = nullptr;
  run.Frames(3);
  Measure(state, run);
}

BENCHMARK(BM_PlayFrame_StickAndTwoButtons_ThreeFingers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame_NoControls_ThreeFingers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
