// LayeringTest.cpp -- every shell source includes only its own folder and folders below it, so the subsystems
// stay a stack without cycles; a call that must run upward goes through the app's wiring instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace qb {
namespace {

// Lower numbers sit lower; a folder may include a folder of a lower number (and its own).
const std::map<std::string, int> kRank = {
    {"wire", -1},    {"platform", 0}, {"input", 1},        {"persistence", 2}, {"audio", 3},  {"ui", 3},
    {"bridge", 3},   {"presentation", 4}, {"touch", 4},       {"online", 4}, {"play", 5},
    {"screens", 6},  {"app", 7},
};

TEST(Layering, EveryIncludeRunsDownward) {
  const std::filesystem::path src = std::filesystem::path(QB_SOURCE_DIR) / "src";
  const std::regex include(R"re(^\s*#\s*include\s+"([a-z]+)/)re");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string folder = std::filesystem::relative(entry.path(), src).begin()->string();
    ASSERT_TRUE(kRank.contains(folder)) << "a new source folder needs a place in the order: " << folder;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      if (target == folder || !kRank.contains(target)) continue;
      EXPECT_LT(kRank.at(target), kRank.at(folder))
          << entry.path().string() << ":" << number << " includes " << target << "/ from " << folder << "/";
    }
  }
  EXPECT_GT(files, 100) << "the source tree was not found under " << src;
}

}  // namespace
}  // namespace qb
