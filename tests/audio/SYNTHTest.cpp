// SYNTHTest.cpp -- the click synthesizer through the mixer pumped by hand: where clicks start for a rate, the
// random table's wrap, rates that silence it, ignored commands, and a fresh synthesizer after a scene change.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

#include "AudioFixture.h"
#include "audio/SYNTH.h"
#include "platform/scene/Random.h"
#include "platform/scene/World.h"

namespace qb {
namespace {

constexpr float kSpike = SYNTH::kClickGain;  // a one-frame click of 1.0 sounds as one frame at this level

class Synth : public testing::AudioFixture {
 protected:
  void SetUp() override {
    Clip("Synth/synth_click_1", {1.0f}, 22050);
    H();
    platform::Random::InitState(5);  // the random table is filled from it when a synthesizer is made
  }

  // The frames at which clicks started over the next frames of output: a click started in frame f
  // sounds in frame f + 1, and each one-frame click sounds alone.
  std::vector<long> Starts(long frames) {
    std::vector<long> starts;
    for (long done = 0; done < frames; done += 4096) {
      const auto out = Pump(int(std::min<long>(4096, frames - done)));
      for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == 0.0f) continue;
        EXPECT_FLOAT_EQ(out[i], kSpike) << "frame " << frameBase_ + long(i);
        starts.push_back(frameBase_ + long(i) - 1);
      }
      frameBase_ += long(out.size());
    }
    return starts;
  }

  static std::vector<long> Gaps(const std::vector<long>& starts) {
    std::vector<long> gaps;
    for (size_t i = 1; i < starts.size(); ++i) gaps.push_back(starts[i] - starts[i - 1]);
    return gaps;
  }

  long frameBase_ = 0;
};

// The table is what the seeded shell random source gives when the synthesizer is made; the k-th gap takes
// entry k mod 1000, so gap 1000 is the one after the rover passed from entry 999 back to entry 0.
TEST_F(Synth, RateTenStartsAtOnceThenDrawsEveryGapFromTheTableAcrossItsWrap) {
  platform::Random::InitState(2024);
  std::array<int, SYNTH::kRandomCount> table;
  for (int& r : table) r = platform::Random::Range(0, 65536);
  platform::Random::InitState(2024);

  SYNTH::Command("10");  // span 2205: gaps of 1102 to 2204 frames
  const auto starts = Starts(1003L * 2204);
  ASSERT_GE(starts.size(), 1002u);
  EXPECT_EQ(starts[0], 0);
  const auto gaps = Gaps(starts);
  for (size_t k = 1; k <= 1001; ++k) {
    ASSERT_EQ(gaps[k - 1], 1102 + table[k % 1000] % 1103) << "gap " << k;
    ASSERT_GE(gaps[k - 1], 1102);
    ASSERT_LE(gaps[k - 1], 2204);
  }
}

TEST_F(Synth, GapsStayWithinHalfTheSpanToJustBelowIt) {
  struct Case {
    const char* rate;
    long minGap, maxGap;
  } cases[] = {{"1000", 11, 21}, {"7350", 1, 2}, {" +441 ", 25, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    SYNTH::Command(c.rate);
    auto gaps = Gaps(Starts(40000));
    ASSERT_GT(gaps.size(), 100u);
    gaps.erase(gaps.begin());  // a click heard first in this window may have started under the previous rate
    EXPECT_EQ(*std::min_element(gaps.begin(), gaps.end()), c.minGap);
    EXPECT_EQ(*std::max_element(gaps.begin(), gaps.end()), c.maxGap);
  }
}

TEST_F(Synth, RatesThatGiveNoMinimumGapStartNoClicks) {
  for (const char* rate : {"0", "-4", "11026", "22050", "22051", "2147483647"}) {
    SCOPED_TRACE(rate);
    SYNTH::Command(rate);
    EXPECT_TRUE(Starts(30000).empty());
  }
}

TEST_F(Synth, CommandsThatAreNotIntegersChangeNothing) {
  SYNTH::Command("12.5");  // makes the synthesizer, but loads nothing and sets no rate
  ASSERT_NE(SYNTH::instance(), nullptr);
  std::vector<float> buffer(64, 0.3f);
  SYNTH::instance()->SampleCallback(buffer.data(), 32, 2);
  EXPECT_EQ(buffer, std::vector<float>(64, 0.3f));

  SYNTH::Command("1000");
  for (const char* junk : {"abc", "", "10x", "2.5", "+-3", "99999999999"}) SYNTH::Command(junk);
  const auto gaps = Gaps(Starts(20000));
  ASSERT_FALSE(gaps.empty());
  EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), 11);
  EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), 21);
}

TEST_F(Synth, WithoutTheClickClipTheCallbackLeavesTheBufferAlone) {
  std::filesystem::remove(root() / "Synth/synth_click_1.wav");
  platform::Log::Capture log;
  SYNTH::Command("1000");
  std::vector<float> buffer(64, -0.25f);
  SYNTH::instance()->SampleCallback(buffer.data(), 32, 2);
  EXPECT_EQ(buffer, std::vector<float>(64, -0.25f));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Synth, StoppingLetsTheSoundingClickFinishAndTheNextStartsAtOnceAfterThePause) {
  Clip("Synth/synth_click_1", std::vector<float>(200, 1.0f), 22050);  // before the first command loads it
  SYNTH::Command("10");
  auto out = Pump(50);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], kSpike);
  SYNTH::Command("0");
  out = Pump(3000);  // frames 50 .. 3049: the click runs to frame 200, then silence past any old gap
  for (int f = 50; f <= 200; ++f) ASSERT_FLOAT_EQ(out[size_t(f - 50)], kSpike) << f;
  for (int f = 201; f < 3050; ++f) ASSERT_EQ(out[size_t(f - 50)], 0.0f) << f;
  SYNTH::Command("10");
  out = Pump(4);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], kSpike);  // the last gap had long passed
}

// Rate 11025 asks for a click every frame; a 30-frame click keeps each voice busy for 32 frames (it sounds from
// the frame after its start, and goes idle one frame after its last sample), so the ten voices fill up and the
// output level counts the voices sounding.
TEST_F(Synth, TenVoicesAtMostAndAFreedVoiceStartsAgainTheFrameAfter) {
  Clip("Synth/synth_click_1", std::vector<float>(30, 1.0f), 22050);
  SYNTH::Command("11025");
  const auto out = Pump(40);
  auto voices = [&](int frame) { return std::lround(out[size_t(frame)] / kSpike); };
  for (int f = 1; f <= 10; ++f) EXPECT_EQ(voices(f), f) << f;
  for (int f = 11; f <= 30; ++f) EXPECT_EQ(voices(f), 10) << f;
  EXPECT_EQ(voices(31), 9);  // the first voice went idle
  EXPECT_EQ(voices(32), 8);  // it starts again, silent this frame, while the second goes idle
  EXPECT_EQ(voices(33), 8);  // the first sounds again
}

TEST_F(Synth, SceneChangeEndsTheSynthesizerAndTheNextCommandMakesAFreshOne) {
  SYNTH::Command("1000");
  Pump(5000);
  platform::World::DestroyNonSurvivors();
  EXPECT_EQ(SYNTH::instance(), nullptr);
  EXPECT_EQ(Pump(2000), std::vector<float>(2000, 0.0f));  // nothing left calling into the old one

  SYNTH::Command("1000");
  ASSERT_NE(SYNTH::instance(), nullptr);
  const auto out = Pump(4);
  EXPECT_FLOAT_EQ(out[1], kSpike);  // a new synthesizer clicks at once
}

// The audio thread renders throughout while the main thread changes rates and ends synthesizers with their
// scene; nothing is locked, so this is where a freed synthesizer or a torn click buffer would show (run it
// under the sanitizers too).
TEST_F(Synth, RatesAndSceneChangesWhileAnotherThreadRenders) {
  Clip("Synth/synth_click_1", std::vector<float>(40, 1.0f), 22050);
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::thread audio([&] {
    std::vector<float> out(1024 * platform::Mixer::kChannels);
    while (!done.load()) {
      platform::Mixer::Render(out.data(), 1024);
      for (float v : out)
        if (!std::isfinite(v) || v < 0.0f || v > 10 * kSpike + 1e-4f) bad.fetch_add(1);
    }
  });
  const char* rates[] = {"10", "0", "7350", "-1", "11025", "abc", "441"};
  for (int i = 0; i < 300; ++i) {
    SYNTH::Command(rates[i % 7]);
    if (i % 40 == 39) platform::World::DestroyNonSurvivors();
    std::this_thread::yield();
  }
  done.store(true);
  audio.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace qb
