// MixerTest.cpp -- AudioSource and Mixer pumped by hand: resampling, loop, restart, volume, the end of a
// clip, sample callbacks, summing, and sources started, stopped and destroyed while another thread renders.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/io/Log.h"

namespace qb::platform {
namespace {

constexpr int kRate = Mixer::kSampleRate;

std::vector<float> Pump(int frames) {
  std::vector<float> out(size_t(frames) * Mixer::kChannels, -7.0f);  // Render must overwrite, not add
  Mixer::Render(out.data(), frames);
  return out;
}

std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> left;
  for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
  return left;
}

std::shared_ptr<AudioClip> MonoClip(std::vector<float> samples, int rate = kRate) {
  return AudioClip::FromSamples("test", 1, rate, std::move(samples));
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { Mixer::SetMasterVolume(1.0f); }
  void TearDown() override { Mixer::SetMasterVolume(1.0f); }
};

TEST_F(MixerTest, SilenceWhenNothingPlays) {
  AudioSource idle(MonoClip({1, 1, 1}));
  EXPECT_EQ(Pump(8), std::vector<float>(16, 0.0f));
}

TEST_F(MixerTest, PlaysMonoOnBothChannelsAndStereoAsIs) {
  AudioSource mono(MonoClip({0.1f, 0.2f, 0.3f}));
  mono.Play();
  EXPECT_EQ(Pump(4), (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0, 0}));
  AudioSource stereo(AudioClip::FromSamples("s", 2, kRate, {0.1f, -0.1f, 0.2f, -0.2f}));
  stereo.Play();
  EXPECT_EQ(Pump(3), (std::vector<float>{0.1f, -0.1f, 0.2f, -0.2f, 0, 0}));
}

// A clip of constant level lasts clipFrames / (pitch * clipRate / 48000) output frames.
TEST_F(MixerTest, PitchAndClipRateSetHowManyFramesAClipLasts) {
  struct Case {
    int clipRate;
    float pitch;
    int expectedFrames;
  } cases[] = {{kRate, 1.0f, 1200}, {kRate, 2.0f, 600}, {kRate, 0.5f, 2400},
               {24000, 1.0f, 2400}, {96000, 1.0f, 600}, {24000, 2.0f, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
    AudioSource source(MonoClip(std::vector<float>(1200, 0.5f), c.clipRate));
    source.SetPitch(c.pitch);
    source.Play();
    std::vector<float> head = Left(Pump(c.expectedFrames - 1));
    EXPECT_TRUE(source.isPlaying());
    std::vector<float> tail = Left(Pump(10));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(std::count(head.begin(), head.end(), 0.5f), c.expectedFrames - 1);
    EXPECT_EQ(tail[0], 0.5f);
    EXPECT_EQ(std::count(tail.begin() + 1, tail.end(), 0.0f), 9);
  }
}

TEST_F(MixerTest, SlowPitchInterpolatesBetweenSamples) {
  AudioSource source(MonoClip({0.0f, 1.0f, 0.5f}));
  source.SetPitch(0.5f);
  source.Play();
  std::vector<float> left = Left(Pump(7));
  const std::vector<float> expected = {0.0f, 0.5f, 1.0f, 0.75f, 0.5f, 0.5f, 0.0f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(left[i], expected[i]) << i;
}

TEST_F(MixerTest, LoopWrapsAndKeepsPlaying) {
  AudioSource source(MonoClip({1, 2, 3, 4}));
  source.SetLoop(true);
  source.Play();
  EXPECT_EQ(Left(Pump(6)), (std::vector<float>{1, 2, 3, 4, 1, 2}));
  EXPECT_EQ(Left(Pump(4)), (std::vector<float>{3, 4, 1, 2}));
  EXPECT_TRUE(source.isPlaying());
  source.SetLoop(false);  // the current pass finishes, then it stops
  EXPECT_EQ(Left(Pump(4)), (std::vector<float>{3, 4, 0, 0}));
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(MixerTest, PlayRestartsFromTheStartAndStopSilencesAtOnce) {
  AudioSource source(MonoClip({1, 2, 3, 4, 5, 6}));
  source.Play();
  EXPECT_EQ(Left(Pump(3)), (std::vector<float>{1, 2, 3}));
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(Left(Pump(2)), (std::vector<float>{1, 2}));
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Left(Pump(2)), (std::vector<float>{0, 0}));
  source.Play();
  source.Stop();  // the latest command wins, even before a block applied the first
  EXPECT_EQ(Left(Pump(2)), (std::vector<float>{0, 0}));
}

TEST_F(MixerTest, PauseKeepsThePositionAndPlayAfterPauseRewinds) {
  AudioSource source(MonoClip({1, 2, 3, 4, 5, 6}));
  source.Play();
  Pump(2);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Left(Pump(2)), (std::vector<float>{0, 0}));
  source.UnPause();
  EXPECT_EQ(Left(Pump(2)), (std::vector<float>{3, 4}));
  source.Play();
  source.Pause();  // paused before any block ran: the restart must still happen
  source.UnPause();
  EXPECT_EQ(Left(Pump(2)), (std::vector<float>{1, 2}));
  source.Stop();
  source.UnPause();  // only a paused source resumes
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(MixerTest, SourceAndMasterVolumeScaleTheSamples) {
  AudioSource source(MonoClip({0.8f, 0.8f, 0.8f}));
  source.SetVolume(0.5f);
  source.Play();
  EXPECT_FLOAT_EQ(Pump(1)[0], 0.4f);
  Mixer::SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Pump(1)[1], 0.2f);
  source.SetVolume(3.0f);  // clamped to 1
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  EXPECT_FLOAT_EQ(Pump(1)[0], 0.4f);
}

TEST_F(MixerTest, SeveralSourcesSum) {
  AudioSource a(MonoClip({0.1f, 0.1f, 0.1f}));
  AudioSource b(AudioClip::FromSamples("b", 2, kRate, {0.2f, -0.3f, 0.2f, -0.3f}));
  AudioSource c(MonoClip({0.4f}));
  a.Play();
  b.Play();
  c.Play();
  std::vector<float> out = Pump(3);
  EXPECT_FLOAT_EQ(out[0], 0.7f);
  EXPECT_FLOAT_EQ(out[1], 0.2f);
  EXPECT_FLOAT_EQ(out[2], 0.3f);
  EXPECT_FLOAT_EQ(out[3], -0.2f);
  EXPECT_FLOAT_EQ(out[4], 0.1f);  // only a is left in the third frame
  EXPECT_FLOAT_EQ(out[5], 0.1f);
}

TEST_F(MixerTest, SampleCallbackSeesTheClipSamplesAndItsChangesAreHeard) {
  AudioSource source(MonoClip({0.1f, 0.2f, 0.3f, 0.4f}));
  std::vector<float> seen;
  source.SetSampleCallback([&seen](float* data, int frames, int channels) {
    seen.assign(data, data + frames * channels);
    for (int i = 0; i < frames * channels; ++i) data[i] = 0.0f;
  });
  source.Play();
  EXPECT_EQ(Pump(3), std::vector<float>(6, 0.0f));
  EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}));
  source.SetBypassEffects(true);
  EXPECT_FLOAT_EQ(Pump(1)[0], 0.4f);
}

TEST_F(MixerTest, SampleCallbackRunsOncePerBlockOnlyWhilePlaying) {
  AudioSource source;  // no clip: a synthesizer's carrier, playing silence
  std::vector<int> blocks;
  source.SetSampleCallback([&blocks](float* data, int frames, int channels) {
    blocks.push_back(frames);
    for (int i = 0; i < frames * channels; ++i) data[i] += 0.25f;
  });
  source.SetVolume(0.5f);
  Pump(16);
  EXPECT_TRUE(blocks.empty());
  source.Play();
  std::vector<float> out = Pump(100);
  EXPECT_EQ(blocks, std::vector<int>{100});
  EXPECT_FLOAT_EQ(out[199], 0.125f);  // what the callback adds passes through the source's volume
  Pump(Mixer::kMaxBlockFrames + 10);
  EXPECT_EQ(blocks, (std::vector<int>{100, Mixer::kMaxBlockFrames, 10}));
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  Pump(16);
  EXPECT_EQ(blocks.size(), 3u);
}

TEST_F(MixerTest, PlayIssuedWhileTheLastBlockEndsIsNotLost) {
  AudioSource source(MonoClip({1, 2}));
  bool replay = true;
  // The callback runs on the rendering thread after the clip ran out but before the source is marked
  // stopped, which is exactly when a main-thread Play could race the end of the clip.
  source.SetSampleCallback([&](float*, int, int) {
    if (replay) source.Play();
    replay = false;
  });
  source.Play();
  EXPECT_EQ(Left(Pump(3)), (std::vector<float>{1, 2, 0}));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(Left(Pump(3)), (std::vector<float>{1, 2, 0}));
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(MixerTest, SourcesBeyondTheRegistryStaySilentAndFreedSlotsAreReused) {
  std::vector<std::unique_ptr<AudioSource>> crowd;
  for (int i = 0; i < Mixer::kMaxSources; ++i) crowd.push_back(std::make_unique<AudioSource>());
  {
    Log::Capture capture;
    AudioSource extra(MonoClip({0.5f}));
    extra.Play();
    EXPECT_EQ(Pump(1)[0], 0.0f);
    EXPECT_TRUE(capture.Contains("AUDIO: More than"));
  }
  crowd.pop_back();
  AudioSource late(MonoClip({0.5f}));
  late.Play();
  EXPECT_EQ(Pump(1)[0], 0.5f);
}

// The render thread must never reach a source, clip or callback after the main thread let go of it. Each
// callback checks a token that the main thread marks dead right after destroying or replacing the
// callback's source; ASan also catches any read of a freed source.
TEST_F(MixerTest, SourcesChangedAndDestroyedWhileAnotherThreadRenders) {
  struct Token {
    std::atomic<bool> dead{false};
  };
  std::atomic<int> violations{0};
  std::atomic<int> callbacks{0};
  std::atomic<bool> done{false};
  std::thread renderer([&done] {
    std::vector<float> out(256 * Mixer::kChannels);
    while (!done.load()) Mixer::Render(out.data(), 256);
  });
  auto clip = MonoClip(std::vector<float>(300, 0.1f));
  auto watch = [&](std::shared_ptr<Token> token) {
    return [&violations, &callbacks, token = token.get()](float*, int, int) {
      if (token->dead.load()) violations.fetch_add(1);
      callbacks.fetch_add(1);
    };
  };
  std::vector<std::shared_ptr<Token>> graveyard;  // tokens stay allocated so the check itself is safe
  for (int round = 0; round < 2000; ++round) {
    auto first = std::make_shared<Token>();
    auto second = std::make_shared<Token>();
    auto source = std::make_unique<AudioSource>(round % 3 == 0 ? nullptr : clip);
    source->SetSampleCallback(watch(first));
    source->SetLoop(round % 2 == 0);
    source->Play();
    source->SetVolume(float(round % 10) / 10.0f);
    source->SetPitch(0.5f + float(round % 4));
    if (round % 5 == 0) std::this_thread::yield();
    source->SetSampleCallback(watch(second));
    first->dead.store(true);
    if (round % 7 == 0) source->Stop();
    if (round % 11 == 0) source->SetClip(MonoClip({0.2f, 0.2f}));
    source.reset();
    second->dead.store(true);
    graveyard.push_back(first);
    graveyard.push_back(second);
  }
  // Let a source live long enough to be rendered for sure, so the loop above is known to have raced.
  AudioSource last;
  last.SetSampleCallback([&callbacks](float*, int, int) { callbacks.fetch_add(1); });
  last.Play();
  const int before = callbacks.load();
  while (callbacks.load() < before + 3) std::this_thread::yield();
  done.store(true);
  renderer.join();
  EXPECT_EQ(violations.load(), 0);
}

TEST_F(MixerTest, DeviceOpensOnTheDummyDriverAndPullsFromTheMixer) {
  std::atomic<int> blocks{0};
  AudioSource source;
  source.SetSampleCallback([&blocks](float*, int, int) { blocks.fetch_add(1); });
  source.Play();
  Log::Capture capture;
  ASSERT_TRUE(Mixer::Open());
  EXPECT_TRUE(capture.Contains("AUDIO: Opened the audio device"));
  EXPECT_TRUE(Mixer::isOpen());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (blocks.load() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Mixer::Close();
  EXPECT_FALSE(Mixer::isOpen());
  EXPECT_GE(blocks.load(), 2);
  const int afterClose = blocks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(blocks.load(), afterClose);
}

TEST_F(MixerTest, AnOpeningInTheBackgroundStartsTheDeviceAtAFrameOnceItIsDone) {
  Log::Capture capture;
  Mixer::OpenInBackground();
  EXPECT_FALSE(Mixer::isOpen()) << "not before the engine's frame takes the outcome";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Mixer::isOpen() && std::chrono::steady_clock::now() < deadline) {
    Mixer::FinishOpening();  // as each frame does
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(Mixer::isOpen());
  EXPECT_TRUE(capture.Contains("AUDIO: Opened the audio device"));
  Mixer::Close();

  Mixer::OpenInBackground();
  Mixer::Close();  // at once: it waits for the opening and closes what it opened
  EXPECT_FALSE(Mixer::isOpen());
}

}  // namespace
}  // namespace qb::platform
