// SYNTH.cpp -- the click synthesizer's commands on the main thread and its sample callback on the audio thread.
#include "audio/SYNTH.h"

#include "audio/AudioSourceComponent.h"
#include "audio/detail/Decimal.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"

namespace qb {

namespace {
constexpr int kYetterCap = 1 << 30;

// The current synthesizer: set by CreateMe, cleared by its OnDestroy (the test reset forgets it, its object
// goes with the world).
SYNTH* _instance = nullptr;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { _instance = nullptr; });
}  // namespace

SYNTH* SYNTH::instance() { return _instance; }

void SYNTH::Command(const std::string& cmd) {
  if (_instance == nullptr) CreateMe();
  _instance->ProcessCommand(cmd);
}

SYNTH* SYNTH::CreateMe() {
  platform::SceneObject* object = platform::SceneObject::Create("SYNTH.instance");
  SYNTH* synth = object->AddComponent<SYNTH>();
  _instance = synth;
  auto* azz = object->AddComponent<AudioSourceComponent>();
  synth->azz = azz;
  azz->source().SetBypassListenerEffects(true);
  azz->source().SetSampleCallback(
      [synth](float* data, int frames, int channels) { synth->SampleCallback(data, frames, channels); });
  azz->source().Play();  // no clip: it plays silence, which the callback fills with clicks
  return synth;
}

void SYNTH::Awake() {
  for (int& r : Randoms) r = platform::Random::Range(0, 65536);
  haveRandoms = true;
  minSpacing.store(0);
  spanSpacing.store(0);
}

void SYNTH::OnDestroy() {
  // Both components are still allocated here; clearing the callback waits for the block in flight, so
  // the audio thread never calls into a freed synthesizer.
  if (azz != nullptr) azz->source().SetSampleCallback({});
  if (_instance == this) _instance = nullptr;
}

void SYNTH::ProcessCommand(const std::string& cmd) {
  const auto count = audio_detail::ParseDecimalInt(cmd);
  if (!count) return;
  if (!ac_click_1) {
    ac_click_1 = LoadAppAudioClip(kClickClip);  // a missing clip is not reported; the callback stays idle
    if (ac_click_1) {
      const int frames = ac_click_1->samples(), channels = ac_click_1->channels();
      auto samples = std::make_unique<std::vector<float>>(size_t(frames));
      for (int i = 0; i < frames; ++i) (*samples)[size_t(i)] = ac_click_1->data()[size_t(i * channels)];
      data_click_1.store(samples.get(), std::memory_order_release);  // filled before it is published
      clickStore = std::move(samples);
    }
  }
  SetMinAndSpan(*count);
}

void SYNTH::SetMinAndSpan(int count) {
  if (count >= 1) {
    const int span = sampleRate / count;
    minSpacing.store(span / 2, std::memory_order_relaxed);
    spanSpacing.store(span, std::memory_order_relaxed);
  } else {
    minSpacing.store(0, std::memory_order_relaxed);
    spanSpacing.store(0, std::memory_order_relaxed);
  }
}

int SYNTH::RandRange(int min, int max) {
  if (!haveRandoms) return min;
  if (++randRover >= kRandomCount) randRover = 0;
  if (max - min >= 2) return min + Randoms[size_t(randRover)] % (max - min);
  return min;
}

void SYNTH::SampleCallback(float* data, int frames, int channels) {
  const std::vector<float>* click = data_click_1.load(std::memory_order_acquire);
  if (click == nullptr) return;
  if (!clickers) clickers.emplace();  // in place: ten idle voices, no heap
  auto& voices = *clickers;
  const int length = int(click->size());
  const float gain = masterVolume * kClickGain;
  for (int frame = 0; frame < frames; ++frame) {
    float* out = data + size_t(frame) * size_t(channels);
    if (yetter < kYetterCap) ++yetter;  // a pause of days must not overflow it
    for (int& c : voices) {
      if (c >= 1) {
        if (c > length) {
          c = 0;
        } else {
          const float sample = (*click)[size_t(c - 1)] * gain;
          for (int ch = 0; ch < channels; ++ch) out[ch] += sample;
          ++c;
        }
      } else if (minSpacing.load(std::memory_order_relaxed) >= 1 && yetter >= yetLimit) {
        c = 1;
        yetter = 0;
        yetLimit = RandRange(minSpacing.load(std::memory_order_relaxed), spanSpacing.load(std::memory_order_relaxed));
      }
    }
  }
}

}  // namespace qb
