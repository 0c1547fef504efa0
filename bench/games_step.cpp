// games_step.cpp -- the cost of one game step as the shell pays it: input, ONEFRAME and the colour
// render into a 512 x 512 frame, one benchmark per game of libdozadud.so (loaded with dlopen).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* (*call1)(int, int) = nullptr;
const char* (*call2)(int, const char*) = nullptr;
void (*render)(unsigned int*, int, int) = nullptr;

enum { kGetMaxGames = 4, kSetGameNo = 5, kReset = 6, kGetAppName = 7, kSetResolution = 11, kGain = 15,
       kUnicode = 17, kHardkeys = 19, kTouch = 20, kOneFrame = 24, kSetParam = 1004, kClearParams = 1003 };

void Step(benchmark::State& state, int gameNo) {
  call1(kSetGameNo, gameNo);
  call1(kSetResolution, 0);
  call1(kReset, 1);
  call2(kClearParams, nullptr);
  call2(kSetParam, "configure.pc=1");
  call2(kSetParam, "configure.keyboard=1");
  call1(kGain, 0);
  std::vector<unsigned int> pixels(512 * 512);
  unsigned step = 0;
  for (auto _ : state) {
    // Busy play: keys change every few steps, FIRE1 often, Return now and then to restart after a loss.
    unsigned pattern = (step / 7) * 2654435761u;
    int keys = 64 * ((step / 3) % 2) | static_cast<int>((pattern >> 28) & 0x1E);
    if (step % 97 == 0) call1(kUnicode, 13);
    call1(kTouch, step % 11 == 0 ? static_cast<int>(40 + 1000 * 60) : -1);
    call1(kHardkeys, keys);
    benchmark::DoNotOptimize(call1(kOneFrame, 0));
    render(pixels.data(), 512, 0);
    benchmark::DoNotOptimize(pixels.data());
    ++step;
  }
}

}  // namespace

int main(int argc, char** argv) {
  void* handle = dlopen(QB_DOZADUD_PATH, RTLD_NOW);
  if (!handle) {
    std::fprintf(stderr, "bench_games_step: cannot load %s: %s\n", QB_DOZADUD_PATH, dlerror());
    return 1;
  }
  call1 = reinterpret_cast<const char* (*)(int, int)>(dlsym(handle, "dispatcher1_entrypoint1"));
  call2 = reinterpret_cast<const char* (*)(int, const char*)>(dlsym(handle, "dispatcher1_entrypoint2"));
  render = reinterpret_cast<void (*)(unsigned int*, int, int)>(dlsym(handle, "dispatcher1_rendercolor"));
  if (!call1 || !call2 || !render) return 1;
  int count = std::atoi(call1(kGetMaxGames, 0) + 4);
  for (int n = 0; n < count; ++n) {
    call1(kSetGameNo, n);
    std::string meta = call1(kGetAppName, 0);
    auto at = meta.find("sku:");
    std::string sku = at == std::string::npos ? std::to_string(n) : meta.substr(at + 4, meta.find(';', at) - at - 4);
    benchmark::RegisterBenchmark(("GameStep/" + sku).c_str(), [n](benchmark::State& s) { Step(s, n); });
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
