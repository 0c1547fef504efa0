// AudioClip.h -- a sound held in memory as interleaved float samples at the clip's own rate.
// Loaded from WAV files for the sound player, or made from samples in memory by a synthesizer.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qb::platform {

// A clip never changes after it is made, so the audio thread may read its samples while the main thread
// holds it; sources share clips through shared_ptr and resample them to the mixer's rate as they play.
class AudioClip {
 public:
  // Reads a WAV file (PCM 8/16/24/32-bit or 32-bit float, mono or stereo, any rate; SDL also decodes
  // ADPCM and a-law/mu-law). A path without an extension that names no file is tried again with ".wav".
  // On failure logs "AUDIO: Failed to load '<path>'" with the reason and returns null.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  // A clip over samples made in memory: interleaved, channels 1 or 2, rate > 0, a whole number of frames.
  // Bad arguments log one "AUDIO:" line and return null.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int rate,
                                                std::vector<float> samples);

  const std::string& name() const { return name_; }  // file name without folder and extension
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // sample frames per second
  int samples() const { return frames_; }       // length in sample frames (a frame holds channels() floats)
  float length() const { return frequency_ > 0 ? float(frames_) / float(frequency_) : 0.0f; }  // seconds

  const std::vector<float>& data() const { return data_; }  // interleaved, channels() floats per frame

  // Copies interleaved samples starting at frame offsetFrames into out; what lies past the clip's end is
  // zero. Returns false (out untouched) when offsetFrames is outside the clip.
  bool GetData(std::span<float> out, int offsetFrames = 0) const;

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> data);

  std::string name_;
  int channels_;
  int frequency_;
  int frames_;
  std::vector<float> data_;
};

}  // namespace qb::platform
