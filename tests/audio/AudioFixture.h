// AudioFixture.h -- a throw-away resources folder with WAV clips written by the test, a headless harness
// on it, and the mixer pumped by hand. Shared by the sound player and synthesizer tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/io/Log.h"
#include "support/Harness.h"

namespace qb::testing {

// A mono 32-bit float WAV file, so the samples come back exactly.
inline void WriteFloatWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
  std::filesystem::create_directories(path.parent_path());
  std::vector<char> out;
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
  };
  auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  const auto dataBytes = std::uint32_t(samples.size() * 4);
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(3, 2);  // IEEE float
  put(1, 2);
  put(std::uint32_t(rate), 4);
  put(std::uint32_t(rate * 4), 4);
  put(4, 2);
  put(32, 2);
  tag("data");
  put(dataBytes, 4);
  const size_t at = out.size();
  out.resize(at + dataBytes);
  if (dataBytes > 0) std::memcpy(out.data() + at, samples.data(), dataBytes);
  std::ofstream(path, std::ios::binary).write(out.data(), std::streamsize(out.size()));
}

class AudioFixture : public ::testing::Test {
 protected:
  AudioFixture() : root_(MakeRoot()) {}
  ~AudioFixture() override {
    harness_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Clips must be written before the first request for them; the harness starts on first use.
  void Clip(const std::string& path, const std::vector<float>& samples, int rate = platform::Mixer::kSampleRate) {
    WriteFloatWav(root_ / (path + ".wav"), samples, rate);
  }
  Harness& H() {
    if (!harness_) harness_ = std::make_unique<Harness>(HarnessOptions{.width = 320, .height = 240,
                                                                       .resourcesRoot = root_.string()});
    return *harness_;
  }

  // The left channel of the next frames of output, rendered in device-sized blocks.
  static std::vector<float> Pump(int frames, int block = 1024) {
    std::vector<float> left;
    std::vector<float> out(size_t(block) * platform::Mixer::kChannels);
    for (int done = 0; done < frames; done += block) {
      const int n = std::min(block, frames - done);
      platform::Mixer::Render(out.data(), n);
      for (int i = 0; i < n; ++i) left.push_back(out[size_t(i) * platform::Mixer::kChannels]);
    }
    return left;
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  static std::filesystem::path MakeRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qb-audio-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary resources folder";
    return pattern;
  }

  std::filesystem::path root_;
  platform::Log::Capture quiet_;  // the engine's notes on the missing skin and bindings; tests capture their own
  std::unique_ptr<Harness> harness_;
};

}  // namespace qb::testing
