// mixer.cpp -- one 1024-frame output buffer of the mixer with 16 sources playing plus the click synthesizer,
// beside the floor: a plain loop adding 16 ready-made stereo streams into the buffer. Prints the ratio, and
// counts heap allocations per buffer (the audio thread must make none once warm).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/SYNTH.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/io/Resources.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/World.h"
#include "support/AllocationCounter.h"


namespace {

using namespace qb::platform;

constexpr int kFrames = 1024;
constexpr int kSources = 16;

// Half a second of a tone at a game clip's usual rate; every fourth clip stereo at 44.1 kHz.
std::shared_ptr<AudioClip> Tone(int i) {
  const bool stereo = i % 4 == 3;
  const int rate = stereo ? 44100 : 22050, channels = stereo ? 2 : 1, frames = rate / 2;
  std::vector<float> s(size_t(frames) * size_t(channels));
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      s[size_t(f * channels + c)] = 0.2f * std::sin(float(f) * 0.05f * float(i + 1 + c));
  return AudioClip::FromSamples("tone" + std::to_string(i), channels, rate, std::move(s));
}

void BM_Mixer16SourcesAndSynth(benchmark::State& state) {
  ResetStaticStateForTests();
  Resources::SetRoot(QB_TEST_RESOURCES_DIR);
  std::vector<std::unique_ptr<AudioSource>> sources;
  for (int i = 0; i < kSources; ++i) {
    auto source = std::make_unique<AudioSource>(Tone(i));
    source->SetLoop(true);
    source->SetPitch(0.75f + 0.05f * float(i));  // resampled at different steps, as game sounds are
    source->SetVolume(0.5f);
    source->Play();
    sources.push_back(std::move(source));
  }
  if (!Resources::Resolve(qb::SYNTH::kClickClip, {".wav"})) {
    state.SkipWithError("no click clip in the resources: the synthesizer would stay idle");
    return;
  }
  qb::SYNTH::Command("2000");  // a dense crackle keeps several click voices busy
  if (qb::SYNTH::instance() == nullptr) {
    state.SkipWithError("no synthesizer");
    return;
  }
  std::vector<float> out(size_t(kFrames) * Mixer::kChannels);
  for (int i = 0; i < 4; ++i) Mixer::Render(out.data(), kFrames);  // the callback's first run makes its voices
  const long before = qb::bench::Allocations();
  for (auto _ : state) {
    Mixer::Render(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["allocs/buffer"] = benchmark::Counter(
      static_cast<double>(qb::bench::Allocations() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * kFrames);
  sources.clear();
  World::DestroyAll();
  ResetStaticStateForTests();
}
BENCHMARK(BM_Mixer16SourcesAndSynth);

void BM_CopyFloor16Streams(benchmark::State& state) {
  std::vector<std::vector<float>> streams(kSources, std::vector<float>(size_t(kFrames) * Mixer::kChannels));
  for (int s = 0; s < kSources; ++s)
    for (size_t i = 0; i < streams[size_t(s)].size(); ++i) streams[size_t(s)][i] = float(i % 97) * 0.001f * float(s);
  std::vector<float> out(size_t(kFrames) * Mixer::kChannels);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (const auto& stream : streams)
      for (size_t i = 0; i < out.size(); ++i) out[i] += stream[i] * 0.5f;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_CopyFloor16Streams);

// The console report, then one line with the mixer's time per buffer over the floor's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark; without, its one run does.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.function_name)))
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      if (median) medians_.insert(run.run_name.function_name);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto mixer = times_.find("BM_Mixer16SourcesAndSynth"), floor = times_.find("BM_CopyFloor16Streams");
    if (mixer != times_.end() && floor != times_.end() && floor->second > 0)
      std::printf("mixer / floor per %d-frame buffer: %.1f (%.0f ns / %.0f ns)\n", kFrames, mixer->second / floor->second,
                  mixer->second, floor->second);
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
