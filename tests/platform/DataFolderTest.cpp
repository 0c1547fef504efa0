// DataFolderTest.cpp -- the data folder: default location, whole-file text, atomic replace, refused names.
#include "platform/io/DataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/ServicesTestDir.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;

// The tests run DataFolder against a real directory and check both its return values and what is
// actually on disk. The folder path is static state shared by the whole process: SetUp points it
// into a fresh scratch folder and TearDown resets it, so no test inherits another's path.
// Log::Capture is used where the number of log lines, or their absence, is part of the behaviour.
class DataFolderTest : public ::testing::Test {
 protected:
  // Neither "nested" nor "data" exists yet, so SetPath has to create both levels. A failed ASSERT
  // here keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(DataFolder::SetPath(data_)); }
  void TearDown() override { ResetStaticStateForTests(); }
  // directory_iterator gives no fixed order, so compare the result directly only when at most one
  // name is expected.
  std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
  }
  testing::ScratchDir scratch_;
  // This initializer uses scratch_, so it must stay declared after it; members are initialized in
  // declaration order.
  std::string data_ = scratch_.File("nested/data");
};

// Sets or unsets an environment variable for one scope.
class EnvVar {
 public:
  // The old value is copied into a string because the pointer from getenv may stop being valid
  // once the variable is changed. A null value means unset.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable did not exist before, so it is removed again and not left
  // behind as an empty one.
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(DataFolderTest, SetPathCreatesTheFolder) {
  EXPECT_EQ(DataFolder::Path(), data_);
  EXPECT_TRUE(fs::is_directory(data_));
}

TEST_F(DataFolderTest, DefaultFollowsXdgDataHomeElseHome) {
  // SetUp has already chosen a folder explicitly; the default only applies once that choice is
  // cleared.
  ResetStaticStateForTests();
  {
    EnvVar xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(DataFolder::Path(), "/xdg/data/quillbox");
  }
  // XDG_DATA_HOME is removed explicitly because the machine running the test may define it, and it
  // would win over HOME. No reset comes between the two checks, so Path() must follow the
  // environment as it is at the call.
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  EnvVar home("HOME", "/home/someone");
  EXPECT_EQ(DataFolder::Path(), "/home/someone/.local/share/quillbox");
}

TEST_F(DataFolderTest, WrittenTextReadsBackWholeAndReplacesTheOldText) {
  // The explicit length of 2 keeps the NUL byte, which would otherwise end the string; 0xff is not
  // valid UTF-8, so the text has to pass through as plain bytes.
  std::string block = "hiscore:100;\nname:\"AB\"\n" + std::string("\0\xff", 2);
  // The first text is much longer than the second, so an overwrite that failed to shorten the file
  // would leave a tail of x's.
  ASSERT_TRUE(DataFolder::WriteAllText("appprefs_datablock_glim.txt", std::string(5000, 'x')));
  ASSERT_TRUE(DataFolder::WriteAllText("appprefs_datablock_glim.txt", block));
  std::string out = "stale";
  ASSERT_TRUE(DataFolder::ReadAllText("appprefs_datablock_glim.txt", out));
  EXPECT_EQ(out, block);
  EXPECT_TRUE(DataFolder::Exists("appprefs_datablock_glim.txt"));
  EXPECT_EQ(Entries(data_), std::vector<std::string>{"appprefs_datablock_glim.txt"}) << "no temporary file left";
  EXPECT_TRUE(DataFolder::Delete("appprefs_datablock_glim.txt"));
  EXPECT_FALSE(DataFolder::Exists("appprefs_datablock_glim.txt"));
}

TEST_F(DataFolderTest, MissingFileReadsAsFalseWithoutALogLine) {
  Log::Capture capture;
  std::string out = "stale";
  EXPECT_FALSE(DataFolder::ReadAllText("never-written.txt", out));
  // A failed read still clears the output, so a caller that ignores the result doesn't go on with
  // old text.
  EXPECT_EQ(out, "");
  EXPECT_TRUE(DataFolder::Delete("never-written.txt"));
  EXPECT_TRUE(capture.Lines().empty());
}

// A reader racing a writer must only ever see one whole version; a truncate-and-write would show a mix.
TEST_F(DataFolderTest, ReaderNeverSeesAPartialWrite) {
  const std::string a(400000, 'a'), b(150000, 'b');
  ASSERT_TRUE(DataFolder::WriteAllText("race.txt", a));
  std::atomic<bool> stop{false};
  std::atomic<int> failedWrites{0};
  std::thread writer([&] {
    for (int i = 0; !stop; ++i)
      if (!DataFolder::WriteAllText("race.txt", i % 2 ? a : b)) ++failedWrites;
  });
  // A failed read counts as torn too, so the file must exist at every moment; deleting the old one
  // before moving the new one in would be caught.
  int torn = 0;
  for (int i = 0; i < 300; ++i) {
    std::string out;
    if (!DataFolder::ReadAllText("race.txt", out) || (out != a && out != b)) ++torn;
  }
  // The writer loops until this is set, so it must come before join. Avoid ASSERT between starting
  // the thread and joining it: an early return would destroy a running std::thread and terminate
  // the process.
  stop = true;
  writer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(failedWrites, 0);
}

TEST_F(DataFolderTest, NamesThatAreNotPlainFileNamesAreRefused) {
  const std::string bad[] = {"", ".", "..", "../escape.txt", "sub/file.txt", "/tmp/abs.txt",
                             "back\\slash", "line\nbreak", "tab\t", std::string("nul\0x", 5), "del\x7f"};
  for (const auto& name : bad) {
    SCOPED_TRACE(::testing::PrintToString(name));
    Log::Capture capture;
    std::string out;
    EXPECT_FALSE(DataFolder::IsPlainFileName(name));
    EXPECT_FALSE(DataFolder::WriteAllText(name, "x"));
    EXPECT_FALSE(DataFolder::ReadAllText(name, out));
    EXPECT_FALSE(DataFolder::Exists(name));
    EXPECT_FALSE(DataFolder::Delete(name));
    // One refusal each from write, read, Exists and Delete makes 4; IsPlainFileName only answers
    // and logs nothing.
    EXPECT_EQ(capture.Count("DATAFOLDER: Refused"), 4);
  }
  EXPECT_TRUE(Entries(data_).empty());
  // This is where "../escape.txt" would land when resolved from nested/data.
  EXPECT_FALSE(fs::exists(scratch_.File("nested/escape.txt")));
  EXPECT_TRUE(DataFolder::IsPlainFileName("prefs.sqlite3"));
  EXPECT_TRUE(DataFolder::IsPlainFileName("..hidden"));
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedFailsWithLogLines) {
  // A regular file now sits where the next path needs a directory, so creation fails whatever the
  // user's permissions.
  ASSERT_TRUE(DataFolder::WriteAllText("file", "x"));
  Log::Capture capture;
  EXPECT_FALSE(DataFolder::SetPath(data_ + "/file/sub"));
  // The write fails as well, so the unusable folder stays the current one and DataFolder does not
  // fall back to the previous path.
  EXPECT_FALSE(DataFolder::WriteAllText("a.txt", "x"));
  EXPECT_EQ(capture.Count("DATAFOLDER: Failed to create"), 2);
}

}  // namespace
}  // namespace qb::platform
