// AudioClip.cpp -- WAV loading through SDL_LoadWAV and conversion of any PCM or float layout to float.
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/io/Log.h"

namespace qb::platform {
namespace {

// Turns a WAV file or a caller's samples into a float clip, and copies stretches of it out again.
// Load resolves the path, lets SDL decode the file into a byte buffer, checks the layout, then
// converts sample by sample. Both factories check channels and rate first, because the private
// constructor divides by the channel count unchecked. Load failures are logged under the path the
// caller gave, not the resolved one.
void LogFailure(const std::string& path, const std::string& reason) {
  Log::Warning("AUDIO: Failed to load '" + path + "': " + reason);
}

// Reads one sample of the given SDL format at p as a float in -1..1.
float DecodeSample(const Uint8* p, SDL_AudioFormat format) {
  const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  Uint8 b[4];
  // Orders the bytes least significant first, so the shifts below rebuild an integer whatever the
  // file's byte order. The array holds four, so SupportedFormat must keep refusing wider samples.
  for (int i = 0; i < bytes; ++i) b[i] = SDL_AUDIO_ISBIGENDIAN(format) ? p[bytes - 1 - i] : p[i];
  if (SDL_AUDIO_ISFLOAT(format)) {
    float f;
    std::memcpy(&f, b, 4);
    return f;
  }
  Uint32 raw = 0;
  for (int i = 0; i < bytes; ++i) raw |= Uint32(b[i]) << (8 * i);
  const int bits = bytes * 8;
  const double full = double(Uint64(1) << (bits - 1));
  // Unsigned samples are centred on half the range: for 8 bits full is 128, so 0 gives -1, 128
  // gives 0 and 255 gives about 0.992.
  if (!SDL_AUDIO_ISSIGNED(format)) return float((double(raw) - full) / full);
  Sint64 value = raw;
  // For 16 bits, 0x8000 is 32768 - 65536 = -32768, which scales to -1. The 64-bit type leaves room
  // for the shift by 32.
  if (raw & (Uint32(1) << (bits - 1))) value -= Sint64(1) << bits;  // sign-extend
  return float(double(value) / full);
}

bool SupportedFormat(SDL_AudioFormat format) {
  const int bits = SDL_AUDIO_BITSIZE(format);
  if (SDL_AUDIO_ISFLOAT(format)) return bits == 32;
  return bits == 8 || bits == 16 || bits == 32;
}

std::string ResolvePath(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return path;
  if (!std::filesystem::path(path).has_extension() && std::filesystem::is_regular_file(path + ".wav", ec))
    return path + ".wav";
  // Returned unchanged on a miss, so that SDL_LoadWAV fails and supplies the reason to log.
  return path;
}

}  // namespace

// frames_ is declared before data_, so the size is read before the vector is moved from.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(int(data.size() / size_t(channels))),
      data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int rate,
                                                  std::vector<float> samples) {
  // The channel test must come before the modulo, which would otherwise divide by zero. An empty
  // vector passes and makes a clip of no frames.
  if (channels < 1 || channels > 2 || rate <= 0 || samples.size() % size_t(channels) != 0) {
    Log::Warning("AUDIO: Cannot make clip '" + name + "' from " + std::to_string(samples.size()) +
                 " samples, " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz");
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, rate, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  const std::string file = ResolvePath(path);
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &length)) {
    LogFailure(path, SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(buffer, &SDL_FreeWAV);
  if (wav.channels < 1 || wav.channels > 2 || wav.freq <= 0 || !SupportedFormat(wav.format)) {
    LogFailure(path, "unsupported layout (" + std::to_string(wav.channels) + " channels, " +
                         std::to_string(SDL_AUDIO_BITSIZE(wav.format)) + " bits, " +
                         std::to_string(wav.freq) + " Hz)");
    return nullptr;
  }
  const size_t bytes = SDL_AUDIO_BITSIZE(wav.format) / 8;
  // With 16-bit stereo, 1003 bytes give 501 samples, then 250 whole frames, so count is 500.
  const size_t count = length / bytes / wav.channels * wav.channels;  // drops a torn last frame
  std::vector<float> data(count);
  for (size_t i = 0; i < count; ++i) data[i] = DecodeSample(buffer + i * bytes, wav.format);
  return std::shared_ptr<AudioClip>(new AudioClip(std::filesystem::path(file).stem().string(),
                                                  wav.channels, wav.freq, std::move(data)));
}

bool AudioClip::GetData(std::span<float> out, int offsetFrames) const {
  // An empty clip has no valid offset, so even 0 returns false.
  if (offsetFrames < 0 || offsetFrames >= frames_) return false;
  const size_t start = size_t(offsetFrames) * size_t(channels_);
  // A 10-frame stereo clip read from frame 8 into 8 floats copies 20 - 16 = 4 and zeroes the other
  // 4.
  const size_t n = std::min(out.size(), data_.size() - start);
  std::copy_n(data_.begin() + std::ptrdiff_t(start), n, out.begin());
  std::fill(out.begin() + std::ptrdiff_t(n), out.end(), 0.0f);
  return true;
}

}  // namespace qb::platform
