// DataFolderTest.cpp -- the data folder: default location, whole-file text, atomic replace, refused names,
// guarded reads and files moved aside.
#include "platform/io/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/ServicesTestDir.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;

// Exercises whole-file storage in one folder, on a real file system inside a scratch directory.
// DataFolder holds its path as static state, so SetUp sets it and TearDown resets it. The tests
// put files, links and other objects there directly, then check three things together: the result,
// what is left on disk and the lines captured from the log.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(DataFolder::SetPath(data_)); }
  void TearDown() override { ResetStaticStateForTests(); }
  // Lists bare names in whatever order the file system gives, which is enough for the callers:
  // they expect one entry or none.
  std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
  }
  testing::ScratchDir scratch_;
  // Initialised from scratch_, so it must stay declared after it. The extra level keeps
  // "../escape.txt" inside the scratch directory, where a test can look for it.
  std::string data_ = scratch_.File("nested/data");
};

// Sets or unsets an environment variable for one scope.
class EnvVar {
 public:
  // A null value unsets the variable. The name is kept as a pointer, so it has to outlive the
  // object, as the string literals used here do.
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate what
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  // Empty means the variable was not set, which differs from being set to an empty string and is
  // restored by unsetting it.
  std::optional<std::string> old_;
};

TEST_F(DataFolderTest, SetPathCreatesTheFolder) {
  EXPECT_EQ(DataFolder::Path(), data_);
  EXPECT_TRUE(fs::is_directory(data_));
}

TEST_F(DataFolderTest, DefaultFollowsXdgDataHomeElseHome) {
  // Drops the path that SetUp chose, since an explicit path would hide the default.
  ResetStaticStateForTests();
  {
    EnvVar xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(DataFolder::Path(), "/xdg/data/quillbox");
  }
  // There is no reset between the two checks, so the default must follow the environment as it is
  // now and not stay at the first answer.
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  EnvVar home("HOME", "/home/someone");
  EXPECT_EQ(DataFolder::Path(), "/home/someone/.local/share/quillbox");
}

TEST_F(DataFolderTest, WrittenTextReadsBackWholeAndReplacesTheOldText) {
  // The explicit length 2 keeps the NUL in the block. Together with FF it shows that the content
  // is handled as bytes, not as C text.
  std::string block = "hiscore:100;\nname:\"AB\"\n" + std::string("\0\xff", 2);
  // The first version is far longer than the second, so a write that failed to shorten the file
  // would leave x's at the end.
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
  EXPECT_EQ(out, "");
  // Deleting what is not there counts as success, and a missing file is no fault worth logging;
  // the output is still cleared, so no old text passes for content.
  EXPECT_TRUE(DataFolder::Delete("never-written.txt"));
  EXPECT_TRUE(capture.Lines().empty());
}

// A reader racing a writer must only ever see one whole version; a truncate-and-write would show a mix.
TEST_F(DataFolderTest, ReaderNeverSeesAPartialWrite) {
  // Each version is a single repeated letter of its own length, so any mix differs from both. The
  // first sits exactly at the read limit and must still be readable.
  const std::string a(DataFolder::kMaxReadBytes, 'a'), b(150000, 'b');
  ASSERT_TRUE(DataFolder::WriteAllText("race.txt", a));
  std::atomic<bool> stop{false};
  std::atomic<int> failedWrites{0};
  std::thread writer([&] {
    for (int i = 0; !stop; ++i)
      if (!DataFolder::WriteAllText("race.txt", i % 2 ? a : b)) ++failedWrites;
  });
  // Counts failed reads as well as mixed ones: the name must not be missing even for a moment
  // while a new version takes its place.
  int torn = 0;
  for (int i = 0; i < 300; ++i) {
    std::string out;
    if (!DataFolder::ReadAllText("race.txt", out) || (out != a && out != b)) ++torn;
  }
  // Must come before join, as the writer loops until it sees this flag.
  stop = true;
  writer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(failedWrites, 0);
}

// What may sit under a stored file's name instead of a small regular file. Each is refused at once, with
// one line, and left where it is; the file a link points to is never opened.
TEST_F(DataFolderTest, ReadRefusesAnythingButASmallRegularFile) {
  const std::string name = "appprefs_datablock_glim.txt";
  const std::string path = data_ + "/" + name;
  struct Case {
    const char* what;
    // Puts the object under path. An ASSERT inside such a lambda leaves the lambda only, and the
    // checks that follow still run.
    std::function<void()> make;
    const char* why;
  };
  // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends, so
  // a reader that opened first and checked later could hang here instead of failing.
  const Case cases[] = {
      {"link to a system file", [&] { fs::create_symlink("/etc/passwd", path); }, "is a symbolic link"},
      {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, "is a symbolic link"},
      {"dangling link", [&] { fs::create_symlink(data_ + "/nowhere", path); }, "is a symbolic link"},
      {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "is a FIFO"},
      {"folder", [&] { fs::create_directory(path); }, "is a folder"},
      {"one byte too large", [&] { std::ofstream(path) << std::string(DataFolder::kMaxReadBytes + 1, 'A'); },
       "more than the 262144 it may have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    std::string out = "stale", why;
    EXPECT_EQ(DataFolder::ReadStoredFile(name, out, why), DataFolder::ReadResult::Refused);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(out, "");
    // Starts after ReadStoredFile, so the single line counted below comes from ReadAllText alone.
    Log::Capture capture;
    EXPECT_FALSE(DataFolder::ReadAllText(name, out));
    ASSERT_EQ(capture.Lines().size(), 1u);
    // The reason returned by the first call is reused here, which ties the log text to what
    // ReadStoredFile reports.
    EXPECT_EQ(capture.Lines()[0].text, "DATAFOLDER: Refused to read '" + path + "': it " + why);
    // symlink_status looks at the link itself; a plain exists would follow the dangling link and
    // answer false.
    EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << "left where it was";
    // Frees the name for the next case. For a link this removes the link, not its target.
    fs::remove_all(path);
  }
}

TEST_F(DataFolderTest, ReadTakesAFileOfExactlyTheCap) {
  // The upper edge from the accepted side: 262144 bytes are read, while one more was refused
  // above.
  const std::string text(DataFolder::kMaxReadBytes, 'p');
  ASSERT_TRUE(DataFolder::WriteAllText("big.txt", text));
  std::string out, why;
  EXPECT_EQ(DataFolder::ReadStoredFile("big.txt", out, why), DataFolder::ReadResult::Read);
  EXPECT_EQ(out, text);
  EXPECT_EQ(DataFolder::ReadStoredFile("never-written.txt", out, why), DataFolder::ReadResult::Missing);
}

// A damaged file is renamed, never removed; a second one in the same second gets its own name. A link is
// moved as a link: what it points to is not touched.
TEST_F(DataFolderTest, MoveAsideKeepsTheOldFileUnderADatedName) {
  const std::string path = data_ + "/prefs.sqlite3";
  std::ofstream(path) << "first";
  const std::string first = DataFolder::MoveAside(path);
  // Written straight after the first move, so both moves normally fall in the same second and the
  // date alone cannot tell the names apart.
  std::ofstream(path) << "second";
  const std::string second = DataFolder::MoveAside(path);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.starts_with(path + ".damaged-20")) << first;
  EXPECT_FALSE(fs::exists(path));
  // MoveAside returns a full path, but ReadAllText takes a plain name within the folder, hence the
  // filename.
  EXPECT_EQ(DataFolder::ReadAllText(fs::path(first).filename().string()), "first");
  EXPECT_EQ(DataFolder::ReadAllText(fs::path(second).filename().string()), "second");

  const std::string target = scratch_.File("target.txt");
  std::ofstream(target) << "not mine";
  fs::create_symlink(target, path);
  const std::string link = DataFolder::MoveAside(path);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), target);

  Log::Capture capture;
  EXPECT_EQ(DataFolder::MoveAside(data_ + "/never-there"), "");
  EXPECT_EQ(capture.Count("DATAFOLDER: Failed to move"), 1);
}

TEST_F(DataFolderTest, NamesThatAreNotPlainFileNamesAreRefused) {
  // The length 5 is needed for the name with a NUL, which would otherwise end at "nul" and be an
  // acceptable name.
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
    // Write, read, Exists and Delete each log one refusal. IsPlainFileName just answers, so five
    // calls make four lines.
    EXPECT_EQ(capture.Count("DATAFOLDER: Refused"), 4);
  }
  EXPECT_TRUE(Entries(data_).empty());
  EXPECT_FALSE(fs::exists(scratch_.File("nested/escape.txt")));
  EXPECT_TRUE(DataFolder::IsPlainFileName("prefs.sqlite3"));
  // Two leading dots are fine as part of a longer name; "." and ".." are refused as whole names.
  EXPECT_TRUE(DataFolder::IsPlainFileName("..hidden"));
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedFailsWithLogLines) {
  // A regular file where a parent folder is needed stops the creation even for a user whom
  // permissions would not stop.
  ASSERT_TRUE(DataFolder::WriteAllText("file", "x"));
  Log::Capture capture;
  EXPECT_FALSE(DataFolder::SetPath(data_ + "/file/sub"));
  // The failed SetPath still leaves its path in force: the write tries to create that folder
  // again, which gives the second log line, instead of falling back to data_.
  EXPECT_FALSE(DataFolder::WriteAllText("a.txt", "x"));
  EXPECT_EQ(capture.Count("DATAFOLDER: Failed to create"), 2);
}

}  // namespace
}  // namespace qb::platform
