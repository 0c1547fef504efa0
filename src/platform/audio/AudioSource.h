// AudioSource.h -- plays one AudioClip at a time through the Mixer: volume, pitch, loop, play/stop/pause,
// and an optional sample callback that filters the source's own output on the audio thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace qb::platform {

// How the main thread talks to the audio thread without a lock:
// - volume, pitch, loop and bypassEffects are atomic words the audio thread reads once per block.
// - Play, Stop, Pause and UnPause write one atomic "transport" word: a serial number and the command.
//   The audio thread applies a serial it has not seen yet at the start of its next block, so the latest
//   command wins (Play then Stop before a block plays nothing). When a one-shot clip runs out, the audio
//   thread turns the word to Stop with a compare-and-swap that fails if a newer command arrived meanwhile,
//   so a Play issued just as the clip ends is never lost. isPlaying() reads the same word, so it is true
//   straight after Play and false straight after Stop.
// - The clip and the sample callback are published as atomic pointers; replacing or destroying them waits
//   for the block in flight (Mixer::WaitForRender) before the old one is freed.
// Sources register with the Mixer when constructed and unregister when destroyed; once the destructor
// returns the audio thread will not touch the source or run its callback again.
class AudioSource {
 public:
  // Called on the audio thread with the source's block after its clip samples were written (silence when
  // it has no clip): interleaved, Mixer::kChannels floats per frame. It may read and change them; the
  // result is then scaled by volume and summed into the output. It must not block or allocate, and
  // must not create or destroy sources.
  using SampleCallback = std::function<void(float* data, int frames, int channels)>;

  AudioSource();
  explicit AudioSource(std::shared_ptr<AudioClip> clip);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);  // stops the source; may wait for the block in flight

  float volume() const { return volume_.load(std::memory_order_relaxed); }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_.load(std::memory_order_relaxed); }
  void SetPitch(float pitch);  // playback rate factor, 1 = normal; values <= 0 (or NaN) are ignored
  bool loop() const { return loop_.load(std::memory_order_relaxed); }
  void SetLoop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }
  bool bypassEffects() const { return bypassEffects_.load(std::memory_order_relaxed); }
  void SetBypassEffects(bool bypass) { bypassEffects_.store(bypass, std::memory_order_relaxed); }  // skips the callback
  bool bypassListenerEffects() const { return bypassListenerEffects_; }  // kept for callers; no listener effects exist
  void SetBypassListenerEffects(bool bypass) { bypassListenerEffects_ = bypass; }

  // Play restarts from the first frame, also when already playing. A source without a clip "plays"
  // silence (so its callback runs) until stopped. Pause keeps the position; UnPause resumes a paused
  // source and does nothing otherwise.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const;

  // Replaces the callback (empty function removes it); may wait for the block in flight.
  void SetSampleCallback(SampleCallback callback);

 private:
  friend struct Mixer;
  enum class Command : std::uint64_t { Stop = 0, Play = 1, Pause = 2, UnPause = 3 };
  static constexpr std::uint64_t Pack(std::uint64_t serial, Command c) { return serial << 2 | std::uint64_t(c); }
  static constexpr Command CommandOf(std::uint64_t word) { return Command(word & 3); }

  void Post(Command command);
  void RenderBlock(float* scratch, float* out, int frames, float master);  // audio thread
  int FillFromClip(const AudioClip& clip, float* scratch, int frames, float step, bool loop);  // audio thread

  // Main thread only.
  std::shared_ptr<AudioClip> clip_;
  std::unique_ptr<SampleCallback> callback_;
  std::uint64_t serial_ = 0;
  bool bypassListenerEffects_ = false;
  int slot_ = -1;  // index in the mixer's registry, -1 when not registered

  // Shared words.
  std::atomic<const AudioClip*> liveClip_{nullptr};
  std::atomic<SampleCallback*> liveCallback_{nullptr};
  std::atomic<std::uint64_t> transport_{Pack(0, Command::Stop)};
  std::atomic<std::uint64_t> restartSerial_{0};  // serial of the latest Play, so Play then Pause still rewinds
  std::atomic<float> volume_{1.0f};
  std::atomic<float> pitch_{1.0f};
  std::atomic<bool> loop_{false};
  std::atomic<bool> bypassEffects_{false};

  // Audio thread only.
  std::uint64_t appliedSerial_ = 0;
  double position_ = 0.0;  // in clip frames
};

}  // namespace qb::platform
