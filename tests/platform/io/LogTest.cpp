// LogTest.cpp -- the log file's bounds: repeated lines folded into a count, and rotation at the size cap.
#include "platform/io/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ServicesTestDir.h"

namespace qb::platform {
namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines go to stderr as well as to the file: stderr itself is taken from the test binary's holding of lines
// and captured, so the test's output stays quiet.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heldBy_ = Log::SetStderrSinkForTests({});
    ::testing::internal::CaptureStderr();
  }
  void TearDown() override {
    Log::CloseFile();
    if (!stderrTaken_) ::testing::internal::GetCapturedStderr();
    Log::SetStderrSinkForTests(std::move(heldBy_));
  }
  std::string TakeStderr() {
    stderrTaken_ = true;
    return ::testing::internal::GetCapturedStderr();
  }
  bool stderrTaken_ = false;
  Log::StderrSink heldBy_;
  testing::ScratchDir dir_;
  std::string path_ = dir_.File("quillbox.log");
};

TEST_F(LogFileTest, ALineRepeatedInARowIsWrittenOnceWithItsCount) {
  Log::OpenFile(path_);
  for (int i = 0; i < 5000; ++i) Log::Error("url: ignored");
  Log::Warning("url: ignored");  // another level is another line
  Log::Info("next");
  Log::Info("last");
  Log::Info("last");
  Log::CloseFile();
  EXPECT_EQ(Lines(path_), (std::vector<std::string>{"ERROR: url: ignored",
                                                     "ERROR: LOG: the line above was repeated 4999 more times",
                                                     "WARNING: url: ignored", "INFO: next", "INFO: last",
                                                     "INFO: LOG: the line above was repeated 1 more times"}));
  EXPECT_EQ(TakeStderr().size(), std::filesystem::file_size(path_)) << "stderr is folded the same way";
}

TEST_F(LogFileTest, TheFileRotatesAtItsCapSoTheLogStaysUnderTwiceIt) {
  constexpr long kCap = 4000;
  Log::OpenFile(path_, kCap);
  for (int i = 0; i < 200; ++i) Log::Info("line " + std::to_string(i) + " of a game that logs every step");
  Log::CloseFile();
  const auto size = std::filesystem::file_size(path_);
  const auto previous = std::filesystem::file_size(path_ + ".1");
  EXPECT_LT(size, kCap);
  EXPECT_GE(previous, kCap);
  EXPECT_LT(previous, kCap + 100);
  EXPECT_EQ(Lines(path_).back(), "INFO: line 199 of a game that logs every step") << "the newest lines are kept";
  EXPECT_FALSE(std::filesystem::exists(path_ + ".2"));
}

TEST_F(LogFileTest, AFileAlreadyOverTheCapRotatesWhenOpened) {
  std::ofstream(path_) << std::string(5000, 'x') << "\n";
  Log::OpenFile(path_, 4000);
  Log::Info("fresh");
  Log::CloseFile();
  EXPECT_EQ(Lines(path_), std::vector<std::string>{"INFO: fresh"});
  EXPECT_EQ(std::filesystem::file_size(path_ + ".1"), 5001u);
}

}  // namespace
}  // namespace qb::platform
