// gui_pass.cpp -- the cost of one GUI pass of a steady menu on the software renderer, and how many heap
// allocations it makes (the text cache should leave none once warm); plus a pass whose text changes each frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/io/Resources.h"
#include "platform/render/RenderContext.h"
#include "support/AllocationCounter.h"


namespace {

using namespace qb::platform;

constexpr int kW = 640, kH = 480;

// Shared by both benchmarks as a local, so each run builds its own surface and renderer. Teardown
// goes in reverse: the context lets go of the renderer before it is destroyed, and the surface
// goes last because the software renderer draws into it.
struct Renderer {
  Renderer() {
    Resources::SetRoot(QB_TEST_RESOURCES_DIR);
    Screen::SetSize(kW, kH);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    RenderContext::Set(renderer);
  }
  ~Renderer() {
    RenderContext::Set(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// No events come between BeginFrame and EndEvents, so each pass sees idle input.
void Pass(Renderer& r, const std::function<void()>& onGui) {
  Input::BeginFrame();
  Input::EndEvents();
  SDL_RenderClear(r.renderer);
  Gui::BeginPass(kW, kH);
  onGui();
  Gui::EndPass(r.renderer);
  // SDL may hold draw commands in a queue; flushing runs them here, so their cost falls inside the
  // pass being timed.
  SDL_RenderFlush(r.renderer);
}

// SteadyMenu indexes this with 0 to 11 both ways, so its loop bound and the 11 - i must follow any
// change in length.
const char* const kRows[] = {"Play",    "Options", "Credits",  "High scores", "Keyboard", "Audio: HIGH",
                             "Message", "Website", "Controls", "Cheats",      "Reset",    "Quit"};

void SteadyMenu() {
  static GuiStyle button = GuiSkin::Base().button;
  static GuiStyle label = [] {
    GuiStyle s;
    s.fontSize = 16;
    s.wordWrap = true;
    return s;
  }();
  for (int i = 0; i < 12; ++i) {
    // The last row, i = 11, starts at y = 20 + 396 = 416 and ends at 448, inside the 480-high
    // screen.
    Rect row{20, 20.0f + i * 36, 280, 32};
    Gui::Button(row, kRows[i], button);
    Gui::Label({row.x + 300, row.y, 300, 32}, kRows[11 - i], label);
  }
}

void BM_GuiPass_SteadyMenu(benchmark::State& state) {
  Renderer r;
  for (int i = 0; i < 3; ++i) Pass(r, SteadyMenu);  // warm the text cache
  // Read after the warm-up, which also pays for SteadyMenu's static styles.
  long before = qb::bench::Allocations();
  for (auto _ : state) Pass(r, SteadyMenu);
  state.counters["allocs/pass"] =
      benchmark::Counter(static_cast<double>(qb::bench::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GuiPass_SteadyMenu);

void BM_GuiPass_CounterLabelChangesEveryFrame(benchmark::State& state) {
  Renderer r;
  GuiStyle label;
  label.fontSize = 24;
  int frame = 0;
  for (auto _ : state) {
    // The number rises every pass, so no text repeats within a run.
    std::string text = "Score " + std::to_string(frame++);
    Pass(r, [&] { Gui::Label({20, 20, 300, 40}, text, label); });
  }
}
BENCHMARK(BM_GuiPass_CounterLabelChangesEveryFrame);

}  // namespace

BENCHMARK_MAIN();
