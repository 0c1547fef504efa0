// SYNTH.h -- the click synthesizer: a crackle of short clicks at a random, adjustable rate, mixed sample by
// sample into a silent audio source on the audio thread. Driven by the frame-results "synth:" command.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace qb {

class AudioSourceComponent;

// How it clicks. A rate n (clicks per second at the assumed 22050 Hz) gives span = 22050 / n sample frames;
// each gap between click starts is drawn from span / 2 .. span - 1. Rates of 0 or less, and rates so high
// that span / 2 is 0 (above 11025), start no new clicks; clicks already sounding play to their end. Ten
// voices play clicks at once; a click started in a frame sounds from the next frame on.
//
// Threads. The main thread runs Command, CreateMe and ProcessCommand and writes only the click clip, the
// click data (filled completely, then published through one atomic pointer) and the two spacing words. The
// audio thread runs SampleCallback and RandRange and alone touches the voices, the gap counters and the
// random rover. No lock anywhere; a gap drawn between the two spacing writes may mix old and new values.
// The random numbers come from a table filled on the main thread when the component is made, so the
// callback calls no platform service and allocates nothing.
class SYNTH : public platform::Component {
 public:
  static constexpr int kRandomCount = 1000;
  static constexpr int kVoices = 10;
  static constexpr float kClickGain = 0.15f;
  static constexpr const char* kClickClip = "Synth/synth_click_1";

  // Main thread: makes the synthesizer if none is alive (none yet, or the last one went with its scene),
  // then hands it the command: a decimal click rate; anything else is ignored.
  static void Command(const std::string& cmd);
  // A scene object "SYNTH.instance" (not surviving scene loads) with a SYNTH and a started audio source
  // that plays no clip and runs the callback; the SYNTH becomes the instance.
  static SYNTH* CreateMe();
  static SYNTH* instance();  // null when no synthesizer is alive

  void ProcessCommand(const std::string& cmd);
  void SetMinAndSpan(int count);

  // Audio thread: adds the clicks to data (frames × channels interleaved floats); nothing clamped. Leaves
  // the buffer untouched while no click data is loaded.
  void SampleCallback(float* data, int frames, int channels);

  void Awake() override;      // fills the random table, spacing to 0
  void OnDestroy() override;  // unhooks the callback before the source and this component are freed

 private:
  int RandRange(int min, int max);  // audio thread: min + next table entry mod (max - min); min if max - min < 2

  std::array<int, kRandomCount> Randoms{};
  bool haveRandoms = false;  // the table exists once Awake filled it
  int randRover = 0;         // audio thread
  float masterVolume = 1.0f;
  std::shared_ptr<platform::AudioClip> ac_click_1;                // main thread
  std::unique_ptr<const std::vector<float>> clickStore;           // owns what data_click_1 publishes
  std::atomic<const std::vector<float>*> data_click_1{nullptr};   // one float per sample frame, mono
  std::atomic<int> minSpacing{100};
  std::atomic<int> spanSpacing{200};
  int sampleRate = 22050;  // assumed; the output's real rate is not consulted
  std::optional<std::array<int, kVoices>> clickers;  // audio thread; made by the first callback, in place
  int yetter = 0;    // audio thread: sample frames since the last click started
  int yetLimit = 0;  // audio thread: the current gap; 0 so the first click starts at once
  AudioSourceComponent* azz = nullptr;  // the silent source on the same object
};

}  // namespace qb
