// run_journal.cpp -- the run journal's cost: bytes a minute of play and replay speed for every game, over a
// three-minute session of made-up play (a press or release about five times a second, as a player's hands go).
// Counters: bytes_per_min, and x_real_time (game time replayed per second of CPU).
#include <benchmark/benchmark.h>

#include <string>

#include "bridge/RunJournal.h"
#include "platform/io/NativeLibrary.h"
#include "support/JournalSession.h"

namespace qb {
namespace {

constexpr int kSteps = 30 * 60 * 3;

// Records game n played from its title with held keys that change every six steps.
std::string RecordSession(int n) {
  testing::JournalSession session(n, "bench");
  uint32_t rng = 777u + static_cast<uint32_t>(n);
  int keys = 0;
  for (int step = 0; step < kSteps; ++step) {
    if (step % 6 == 0) {
      rng = rng * 1664525u + 1013904223u;
      keys = step % 96 < 6 ? HARDKEY::FIRE1 : static_cast<int>(rng >> 24) & 0x7E;
    }
    session.Step(keys);
  }
  return session.End();
}

void BM_RunJournal(benchmark::State& state) {
  if (!platform::NativeLibrary::IsLoaded() && !platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) {
    state.SkipWithError("no game library");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const std::string bytes = RecordSession(n);
  std::string error;
  const auto journal = RunJournal::Parse(bytes, error);
  if (!journal) {
    state.SkipWithError(error.c_str());
    return;
  }
  int frames = 0;
  for (auto _ : state) frames = RunJournal::Replay(*journal).frames;
  state.counters["bytes_per_min"] = static_cast<double>(bytes.size()) / (frames / 30.0 / 60.0);
  state.counters["x_real_time"] =
      benchmark::Counter(frames / 30.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(journal->header.sku);
}
BENCHMARK(BM_RunJournal)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb

BENCHMARK_MAIN();
