// RecordedRunTest.cpp -- quillbox started headless on a hand-written replay: the same picture and saved data
// block every time, the same again from a recording made while replaying, and another picture without input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qb::app {
namespace {

namespace fs = std::filesystem;

extern "C" char** environ;

// Glim on a small PC screen, seeded: move right while firing, then left, then pause before the end.
constexpr const char* kHandWritten = R"(quillbox-input 1
# Glim on a small PC screen: move right while firing, move left, pause.
size 640x360
device pc
seed 7
play glim
frame 1 dt 0.02
frame 10 key down right
frame 12 key down leftctrl
frame 14 key up leftctrl
frame 40 key up right
frame 40 key down 306
frame 42 key up 306
frame 60 key down left
frame 61 dt 0.0125
frame 90 key up left
frame 150 key down escape
frame 151 key up escape
frame 160 quit
)";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecordedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qb-recorded-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ / "hand.txt") << kHandWritten;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs quillbox headless in a fresh data folder named name, shooting name.png; its output goes to name.log.
  void Run(const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin(), {QB_QUILLBOX_PATH, "--headless", "--data-dir", (dir_ / name).string(), "--screenshot",
                               (dir_ / (name + ".png")).string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string log = (dir_ / (name + ".log")).string();
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(log);
  }

  std::string Picture(const std::string& name) { return ReadAll(dir_ / (name + ".png")); }
  std::string DataBlock(const std::string& name) { return ReadAll(dir_ / name / "appprefs_datablock_glim.txt"); }

  fs::path dir_;
};

TEST_F(RecordedRun, AHandWrittenReplayGivesTheSamePictureAndDataEveryTimeAndSoDoesItsRecording) {
  const std::string hand = (dir_ / "hand.txt").string(), recording = (dir_ / "rec.txt").string();
  Run("first", {"--replay", hand, "--record", recording});
  Run("second", {"--replay", hand, "--size", "800x600", "--seed", "99"});  // the file's header wins
  Run("recorded", {"--replay", recording});
  Run("idle", {"--play", "glim", "--size", "640x360", "--seed", "7", "--frames", "160"});

  ASSERT_FALSE(Picture("first").empty());
  EXPECT_FALSE(DataBlock("first").empty());
  EXPECT_EQ(Picture("second"), Picture("first"));
  EXPECT_EQ(DataBlock("second"), DataBlock("first"));
  EXPECT_EQ(Picture("recorded"), Picture("first"));
  EXPECT_EQ(DataBlock("recorded"), DataBlock("first"));
  EXPECT_NE(Picture("idle"), Picture("first"));  // the replayed keys did play the game

  const std::string text = ReadAll(recording);
  for (const char* line : {"size 640x360\n", "device pc\n", "seed 7\n", "play glim\n", "frame 61 dt 0.0125\n",
                           "frame 150 key down 27\n", "frame 160 quit\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;
}

}  // namespace
}  // namespace qb::app
