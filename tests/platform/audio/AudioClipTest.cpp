// AudioClipTest.cpp -- AudioClip: WAV files written by the test in several layouts, in-memory clips, failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/io/Log.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;

// A RIFF/WAVE file: format tag 1 = integer PCM, 3 = IEEE float; data holds the raw little-endian samples.
std::vector<char> MakeWav(int formatTag, int channels, int rate, int bits, const std::vector<char>& data) {
  std::vector<char> out;
  // Writes the low byte first, as RIFF requires: 22050 is 0x5622, so four bytes come out as 22 56
  // 00 00.
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
  };
  // Copies exactly four characters, so "fmt " needs its trailing space.
  auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  // Bytes in one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
  const int block = channels * bits / 8;
  tag("RIFF");
  // The RIFF size counts everything after this field: 4 for "WAVE", 8 + 16 for the format chunk
  // and 8 for the data header make 36, plus the samples.
  put(36 + std::uint32_t(data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  // The length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16.
  put(16, 4);
  put(std::uint32_t(formatTag), 2);
  put(std::uint32_t(channels), 2);
  put(std::uint32_t(rate), 4);
  put(std::uint32_t(rate * block), 4);
  put(std::uint32_t(block), 2);
  put(std::uint32_t(bits), 2);
  tag("data");
  put(std::uint32_t(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Going through uint16_t makes the shift work on the plain bit pattern without sign extension:
// -32768 becomes 0x8000 and is stored as 00 80.
std::vector<char> Pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<char> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    bytes[2 * i] = char(std::uint16_t(samples[i]) & 0xff);
    bytes[2 * i + 1] = char(std::uint16_t(samples[i]) >> 8);
  }
  return bytes;
}

// Gives each test a folder named after itself, so tests of this fixture don't touch each other's
// files. SetUp removes the folder first, because a run that ended before TearDown may have left
// files in it.
class AudioClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qb_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::vector<char>& bytes) {
    const std::string path = (dir_ / name).string();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the path is returned for loading.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
  }

  fs::path dir_;
};

TEST_F(AudioClipFiles, Loads16BitMonoAt22050WithExactValuesAndLength) {
  // 11025 frames at 22050 per second last exactly half a second, and the marked values include the
  // very last sample, so a short read would be noticed.
  std::vector<std::int16_t> pcm(11025, 0);
  // Samples are divided by 32768: 16384 gives 0.5 and -32768 gives -1, while the largest positive
  // value, 32767, stays just below 1.
  pcm[1] = 16384;
  pcm[2] = -32768;
  pcm[3] = 32767;
  pcm[11024] = -8192;
  auto clip = AudioClip::Load(Write("beep.wav", MakeWav(1, 1, 22050, 16, Pcm16(pcm))));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  ASSERT_EQ(clip->data().size(), 11025u);
  EXPECT_FLOAT_EQ(clip->data()[0], 0.0f);
  EXPECT_FLOAT_EQ(clip->data()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->data()[2], -1.0f);
  EXPECT_FLOAT_EQ(clip->data()[3], 32767.0f / 32768.0f);
  EXPECT_FLOAT_EQ(clip->data()[11024], -0.25f);
}

TEST_F(AudioClipFiles, Loads16BitStereoAt44100KeepingChannelsInterleaved) {
  std::vector<std::int16_t> pcm;
  for (int frame = 0; frame < 4410; ++frame) {
    pcm.push_back(std::int16_t(frame));       // left counts up
    pcm.push_back(std::int16_t(-frame * 2));  // right counts down twice as fast
  }
  auto clip = AudioClip::Load(Write("stereo.wav", MakeWav(1, 2, 44100, 16, Pcm16(pcm))));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  // samples() counts frames, not single values: the 8820 values in two channels make 4410, and
  // 4410 / 44100 gives 0.1 seconds.
  EXPECT_EQ(clip->samples(), 4410);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  // Channel c of a frame sits at 2 * frame + c, so frame 100 holds 100 on the left and -200 on the
  // right. Different slopes make swapped channels visible.
  EXPECT_FLOAT_EQ(clip->data()[2 * 100], 100.0f / 32768.0f);
  EXPECT_FLOAT_EQ(clip->data()[2 * 100 + 1], -200.0f / 32768.0f);
}

TEST_F(AudioClipFiles, ConvertsEightBitAndFloatSamples) {
  // 8-bit WAV samples are unsigned with silence at 128, so the value is (v - 128) / 128: 255 gives
  // 127/128, 0 gives -1 and 192 gives 0.5.
  std::vector<char> u8 = {char(128), char(255), char(0), char(192)};
  float floats[] = {0.0f, 0.75f, -0.5f, 1.0f};
  std::vector<char> f32(sizeof floats);
  // Copies the floats as they lie in memory, which matches the file's byte order only on a
  // little-endian machine.
  std::memcpy(f32.data(), floats, sizeof floats);
  struct Case {
    const char* file;
    std::vector<char> wav;
    std::vector<float> expected;
  } cases[] = {
      {"u8.wav", MakeWav(1, 1, 8000, 8, u8), {0.0f, 127.0f / 128.0f, -1.0f, 0.5f}},
      {"f32.wav", MakeWav(3, 1, 8000, 32, f32), {0.0f, 0.75f, -0.5f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto clip = AudioClip::Load(Write(c.file, c.wav));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 8000);
    ASSERT_EQ(clip->data().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(clip->data()[i], c.expected[i]) << i;
  }
}

TEST_F(AudioClipFiles, PathWithoutExtensionFindsTheWavFile) {
  // The file is written with its extension but loaded without it; the clip's name is the same bare
  // stem either way.
  Write("ackbeep.wav", MakeWav(1, 1, 22050, 16, Pcm16({1, 2, 3})));
  auto clip = AudioClip::Load((dir_ / "ackbeep").string());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "ackbeep");
  EXPECT_EQ(clip->samples(), 3);
}

TEST_F(AudioClipFiles, BadFilesLogTheFailureAndGiveNoClip) {
  std::vector<char> garbage(64, 'x');
  std::vector<char> truncated = MakeWav(1, 1, 22050, 16, Pcm16({1, 2, 3, 4}));
  // 20 bytes are the 12-byte RIFF header and the 8-byte chunk header, so not one format field is
  // left to read.
  truncated.resize(20);  // cut inside the format chunk
  // The last file is well formed, with 12 samples making two frames of six channels; it is refused
  // for its channel count alone.
  const std::string paths[] = {
      (dir_ / "missing.wav").string(),
      Write("garbage.wav", garbage),
      Write("truncated.wav", truncated),
      Write("sixchannels.wav", MakeWav(1, 6, 22050, 16, Pcm16(std::vector<std::int16_t>(12, 0)))),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Log::Capture capture;
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    // Exactly one line per failure, quoting the path as the caller gave it.
    EXPECT_EQ(capture.Count("AUDIO: Failed to load '" + path + "'"), 1);
  }
}

TEST(AudioClip, FromSamplesKeepsTheSamplesAndRejectsBadShapes) {
  // Six values in two channels make three frames, which is what samples() and length() are based
  // on.
  auto clip = AudioClip::FromSamples("synth", 2, 22050, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "synth");
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_FLOAT_EQ(clip->length(), 3.0f / 22050.0f);

  Log::Capture capture;
  // Each call breaks one rule: three values don't fill whole stereo frames, a rate of 0 would
  // leave no usable length, and three channels are refused even though the values make a full
  // frame.
  EXPECT_EQ(AudioClip::FromSamples("odd", 2, 22050, {0.1f, 0.2f, 0.3f}), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("norate", 1, 0, {0.1f}), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("threech", 3, 22050, {0.1f, 0.2f, 0.3f}), nullptr);
  EXPECT_EQ(capture.Count("AUDIO: Cannot make clip"), 3);
}

TEST(AudioClip, GetDataCopiesFromAnOffsetAndZeroesPastTheEnd) {
  auto clip = AudioClip::FromSamples("ramp", 1, 8000, {1, 2, 3, 4, 5});
  // The filler of -9 appears in no clip, so any element GetData failed to write would stand out.
  std::vector<float> out(4, -9.0f);
  // From offset 3 only 4 and 5 are left; the rest of the buffer is set to zero and the call still
  // succeeds.
  ASSERT_TRUE(clip->GetData(out, 3));
  EXPECT_EQ(out, (std::vector<float>{4, 5, 0, 0}));
  ASSERT_TRUE(clip->GetData(out));
  EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));
  std::vector<float> untouched(2, -9.0f);
  // Offset 5 is the first position past the five samples and is already refused, as is a negative
  // one. A refused call must leave the buffer alone and not zero it.
  EXPECT_FALSE(clip->GetData(untouched, 5));
  EXPECT_FALSE(clip->GetData(untouched, -1));
  EXPECT_EQ(untouched, (std::vector<float>{-9, -9}));
}

}  // namespace
}  // namespace qb::platform
