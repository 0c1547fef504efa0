// TestMain.cpp -- the main of every test binary built on the harness: GoogleTest, with the log lines a test
// writes held back and printed only when that test fails, so a green run stays quiet. Captures still see
// every line as before.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/io/Log.h"

namespace qb::testing {
namespace {

// Holds from its making on, so the lines of the tests' registration (a parameter list read from the game library)
// wait too; what a passing test leaves is dropped, and the lines held since then are printed for one that fails.
class HeldLogLines : public ::testing::EmptyTestEventListener {
 public:
  HeldLogLines() {
    platform::Log::SetStderrSinkForTests([this](std::string_view line) { held_.append(line).push_back('\n'); });
  }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    Release(test.result()->Failed(), std::string(test.test_suite_name()) + "." + test.name());
  }
  // Lines of a suite's own set-up and tear-down, kept when one of them failed.
  void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
    Release(suite.ad_hoc_test_result().Failed(), suite.name());
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    Release(false, "");
    platform::Log::SetStderrSinkForTests({});
  }

 private:
  void Release(bool print, const std::string& who) {
    if (print && !held_.empty()) {
      std::fflush(stdout);
      std::fprintf(stderr, "---- log lines up to the failure of %s ----\n%s---- end of the log lines ----\n", who.c_str(),
                   held_.c_str());
      std::fflush(stderr);
    }
    held_.clear();
  }

  std::string held_;
};

}  // namespace
}  // namespace qb::testing

int main(int argc, char** argv) {
  ::testing::UnitTest::GetInstance()->listeners().Append(new qb::testing::HeldLogLines);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
