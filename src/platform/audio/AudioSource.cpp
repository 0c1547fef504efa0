// AudioSource.cpp -- the main thread's setters and transport commands, and the audio thread's block render:
// resampling the clip by linear interpolation, the sample callback, volume and the end of a one-shot clip.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/audio/Mixer.h"

namespace qb::platform {

AudioSource::AudioSource() { Mixer::Register(this); }

AudioSource::AudioSource(std::shared_ptr<AudioClip> clip) : AudioSource() { SetClip(std::move(clip)); }

AudioSource::~AudioSource() {
  assert(!Mixer::onRenderThread() && "audio sources must not be destroyed from a sample callback");
  Mixer::Unregister(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Stop();
  if (clip == clip_) return;
  liveClip_.store(clip.get());
  Mixer::WaitForRender();  // the old clip may be read by the block in flight
  clip_ = std::move(clip);
}

void AudioSource::SetSampleCallback(SampleCallback callback) {
  std::unique_ptr<SampleCallback> fresh;
  if (callback) fresh = std::make_unique<SampleCallback>(std::move(callback));
  liveCallback_.store(fresh.get());
  Mixer::WaitForRender();  // the old callback may be running
  callback_ = std::move(fresh);
}

void AudioSource::SetVolume(float volume) {
  volume_.store(volume > 0.0f ? std::min(volume, 1.0f) : 0.0f, std::memory_order_relaxed);
}

void AudioSource::SetPitch(float pitch) {
  if (pitch > 0.0f && std::isfinite(pitch)) pitch_.store(pitch, std::memory_order_relaxed);
}

void AudioSource::Post(Command command) {
  ++serial_;
  if (command == Command::Play) restartSerial_.store(serial_, std::memory_order_relaxed);
  transport_.store(Pack(serial_, command), std::memory_order_release);
}

void AudioSource::Play() { Post(Command::Play); }
void AudioSource::Stop() { Post(Command::Stop); }

void AudioSource::Pause() {
  if (isPlaying()) Post(Command::Pause);
}

void AudioSource::UnPause() {
  if (isPaused()) Post(Command::UnPause);
}

bool AudioSource::isPlaying() const {
  const Command c = CommandOf(transport_.load(std::memory_order_acquire));
  return c == Command::Play || c == Command::UnPause;
}

bool AudioSource::isPaused() const { return CommandOf(transport_.load(std::memory_order_acquire)) == Command::Pause; }

// Writes up to frames stereo frames of the clip from position_ on, stepping step clip frames per output
// frame; returns how many it wrote (fewer only when a one-shot clip runs out).
int AudioSource::FillFromClip(const AudioClip& clip, float* scratch, int frames, float step, bool loop) {
  const float* d = clip.data().data();
  const int n = clip.samples();
  const bool stereo = clip.channels() == 2;
  double pos = position_;
  int i = 0;
  for (; i < frames; ++i) {
    if (pos >= n) {
      if (!loop) break;
      pos = std::fmod(pos, double(n));
    }
    const int k = int(pos);
    const float f = float(pos - k);
    const int next = k + 1 < n ? k + 1 : (loop ? 0 : k);
    if (stereo) {
      scratch[2 * i] = d[2 * k] + (d[2 * next] - d[2 * k]) * f;
      scratch[2 * i + 1] = d[2 * k + 1] + (d[2 * next + 1] - d[2 * k + 1]) * f;
    } else {
      scratch[2 * i] = scratch[2 * i + 1] = d[k] + (d[next] - d[k]) * f;
    }
    pos += step;
  }
  position_ = pos;
  return i;
}

void AudioSource::RenderBlock(float* scratch, float* out, int frames, float master) {
  std::uint64_t word = transport_.load(std::memory_order_acquire);
  const std::uint64_t serial = word >> 2;
  if (serial != appliedSerial_) {
    if (restartSerial_.load(std::memory_order_relaxed) > appliedSerial_) position_ = 0.0;
    appliedSerial_ = serial;
  }
  const Command command = CommandOf(word);
  if (command != Command::Play && command != Command::UnPause) return;

  const AudioClip* clip = liveClip_.load(std::memory_order_acquire);
  const bool loop = loop_.load(std::memory_order_relaxed);
  int written = 0;
  bool ended = false;
  if (clip != nullptr) {
    const float step = pitch_.load(std::memory_order_relaxed) * float(clip->frequency()) / float(Mixer::kSampleRate);
    written = clip->samples() > 0 ? FillFromClip(*clip, scratch, frames, step, loop) : 0;
    ended = !loop && position_ >= clip->samples();
  }
  std::fill(scratch + written * Mixer::kChannels, scratch + frames * Mixer::kChannels, 0.0f);

  SampleCallback* callback = liveCallback_.load(std::memory_order_acquire);
  if (callback != nullptr && !bypassEffects_.load(std::memory_order_relaxed)) (*callback)(scratch, frames, Mixer::kChannels);

  const float gain = volume_.load(std::memory_order_relaxed) * master;
  for (int i = 0; i < frames * Mixer::kChannels; ++i) out[i] += scratch[i] * gain;

  if (ended) {
    position_ = 0.0;
    transport_.compare_exchange_strong(word, Pack(serial, Command::Stop));  // fails if a newer command came
  }
}

}  // namespace qb::platform
