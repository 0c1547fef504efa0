// run_journal.cpp -- the run journal's cost: bytes a minute of play and replay speed for every game, over a
// three-minute session of made-up play (a press or release about five times a second, as a player's hands go).
// Counters: bytes_per_min, and x_real_time (game time replayed per second of CPU). ResumeRound/N is entering
// game N again with a kept 30-minute round, as the play screen does it: the file read and checked, the journal
// continued and replayed with the answers' lasting commands carried out (goal: under 0.5 s). KeptRoundWrite is one
// of the once-a-second writes of such a round during play, with its allocations (none once the buffer has grown).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bridge/KeptRound.h"
#include "bridge/PlayState.h"
#include "bridge/RunJournal.h"
#include "bridge/dispatcher1.h"
#include "platform/io/DataFolder.h"
#include "platform/io/NativeLibrary.h"
#include "play/STATE.h"
#include "support/AllocationCounter.h"
#include "support/JournalSession.h"

namespace qb {
namespace {

constexpr int kSteps = 30 * 60 * 3;
constexpr int kRoundSteps = 30 * 60 * 30;  // a 30-minute round at 30 steps a second

void BM_RunJournal(benchmark::State& state) {
  if (!platform::NativeLibrary::IsLoaded() && !platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) {
    state.SkipWithError("no game library");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  const std::string bytes = testing::MadeUpSession(n, kSteps, "bench");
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

// A data folder of its own holding game n's 30-minute round as its kept round; the round's SKU.
std::string KeepThirtyMinutes(int n) {
  char pattern[] = "/tmp/qb-bench-journal-XXXXXX";
  platform::DataFolder::SetPath(mkdtemp(pattern) ? pattern : "/tmp");
  const std::string bytes = testing::MadeUpSession(n, kRoundSteps, "bench");
  const std::string sku = "game" + std::to_string(n);
  platform::DataFolder::WriteAllText(KeptRound::FileName(sku), bytes);
  return sku;
}

void BM_ResumeRound(benchmark::State& state) {
  if (!platform::NativeLibrary::IsLoaded() && !platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) {
    state.SkipWithError("no game library");
    return;
  }
  const std::string sku = KeepThirtyMinutes(static_cast<int>(state.range(0)));
  int frames = 0;
  for (auto _ : state) {
    const std::optional<RunJournal::Parsed> round = KeptRound::Start(sku);
    if (!round) return state.SkipWithError("the kept round was not read back");
    RunJournal::Continue(*round);
    frames = RunJournal::Replay(*round, STATE::process_lasting_results).frames;
    RunJournal::End();
  }
  state.counters["minutes"] = frames / 30.0 / 60.0;
  platform::DataFolder::Delete(KeptRound::FileName(sku));
  std::filesystem::remove(platform::DataFolder::Path());
}
BENCHMARK(BM_ResumeRound)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_KeptRoundWrite(benchmark::State& state) {
  if (!platform::NativeLibrary::IsLoaded() && !platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) {
    state.SkipWithError("no game library");
    return;
  }
  const std::string sku = KeepThirtyMinutes(0);
  const std::optional<RunJournal::Parsed> round = KeptRound::Start(sku);
  if (!round) return state.SkipWithError("the kept round was not read back");
  RunJournal::Continue(*round);  // recording the round, which is under way
  PlayState::playing = true;
  KeptRound::Tick(1);  // the first write grows the buffer
  const long before = bench::Allocations();
  for (auto _ : state) KeptRound::Tick(1);
  state.counters["allocs/write"] = benchmark::Counter(double(bench::Allocations() - before) / double(state.iterations()));
  state.counters["bytes"] = static_cast<double>(RunJournal::Encoded().size());
  RunJournal::End();
  KeptRound::ResetStaticState();
  platform::DataFolder::Delete(KeptRound::FileName(sku));
  std::filesystem::remove(platform::DataFolder::Path());
}
BENCHMARK(BM_KeptRoundWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qb

BENCHMARK_MAIN();
