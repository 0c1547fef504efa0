// PrefsTest.cpp -- the preferences store against a real SQLite file: restarts, crashes, types, odd keys.
#include "platform/io/Prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/ServicesTestDir.h"
#include "platform/io/Log.h"

namespace qb::platform {
namespace {

// The tests write through Prefs, close and reopen the same file, and read back, so the answers
// have to come from SQLite. Prefs is one store for the whole process; TearDown closes it before
// dir_ is destroyed, so the file is no longer open when its folder is removed. The harder cases
// kill a writing child process or hand Open an unusable path. IntegrityCheck looks at the file
// through its own SQLite connection, independent of Prefs.
class PrefsTest : public ::testing::Test {
 protected:
  void TearDown() override { Prefs::Close(); }
  // The ASSERT only leaves this helper, not the calling test, so after a failed reopen the
  // caller's checks still run and fail in turn.
  void Reopen() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file_));
  }
  testing::ScratchDir dir_;
  std::string file_ = dir_.File("prefs.sqlite3");
};

// Returns "ok" for a sound database; otherwise the first problem reported or SQLite's error text,
// so a failed comparison prints the cause.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    // A failed prepare leaves stmt null, which is tested here in place of the return code. The
    // text is copied into result before finalize, which ends the life of SQLite's pointer.
    result = stmt && sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                                                       : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
  }
  // sqlite3_open_v2 usually hands back a handle even when it fails, so the close belongs outside
  // the if; closing a null handle does nothing.
  sqlite3_close(db);
  return result;
}

// One number from the pipe, or false at its end or when nothing came for ten seconds (a stuck child).
bool ReadReport(int fd, int& n) {
  pollfd p{fd, POLLIN, 0};
  // At the end of the pipe poll still reports the descriptor, but read returns 0, which is not the
  // size of an int, so the result is false. Writes this small are atomic on a pipe, so a number
  // never arrives in halves.
  return poll(&p, 1, 10000) == 1 && read(fd, &n, sizeof n) == sizeof n;
}

TEST_F(PrefsTest, ValuesAndDeletionsSurviveRestart) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("BootCount-20171029", 11);
  // 0.1f has no exact binary form, and the later check uses EXPECT_EQ, so the trip through the
  // file must give back the identical float.
  Prefs::SetFloat("Statistics-glim-SecondsPlayed2", 0.1f);
  Prefs::SetString("RemoteConfig-20191023", "enable:glim\ndisable:lurn\n");
  Prefs::SetInt("gone", 5);
  Prefs::DeleteKey("gone");
  Prefs::SetInt("overwritten", 1);
  Prefs::SetInt("overwritten", 2);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("BootCount-20171029", 10), 11);
  EXPECT_EQ(Prefs::GetFloat("Statistics-glim-SecondsPlayed2"), 0.1f);
  EXPECT_EQ(Prefs::GetString("RemoteConfig-20191023"), "enable:glim\ndisable:lurn\n");
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(Prefs::GetInt("gone", -1), -1);
  EXPECT_EQ(Prefs::GetInt("overwritten"), 2);
}

TEST_F(PrefsTest, MissingKeysAnswerTheDefault) {
  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_FALSE(Prefs::HasKey("AudioVolumeLevel"));
  EXPECT_EQ(Prefs::GetInt("AudioVolumeLevel", 2), 2);
  EXPECT_EQ(Prefs::GetFloat("x", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("y", "dflt"), "dflt");
}

// A value read as another type answers the default, also after the types went through the file.
TEST_F(PrefsTest, TypeMismatchReadsAsDefaultBeforeAndAfterRestart) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("i", 7);
  Prefs::SetFloat("f", 2.5f);
  // The text looks like a number on purpose: GetInt must answer its default and not parse it to
  // 12.
  Prefs::SetString("s", "12");
  // A key holds one value of one type, so the later SetString replaces the integer and GetInt no
  // longer finds anything.
  Prefs::SetInt("retyped", 3);
  Prefs::SetString("retyped", "now text");
  // The first pass reads before any reopen; the Reopen at the end of the body prepares the second
  // pass. The extra one after the last pass has no effect on the checks.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after restart");
    EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetString("f", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetInt("i"), 7);
    EXPECT_EQ(Prefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(Prefs::GetString("s"), "12");
    EXPECT_EQ(Prefs::GetInt("retyped", -1), -1);
    EXPECT_EQ(Prefs::GetString("retyped"), "now text");
    Reopen();
  }
}

TEST_F(PrefsTest, KeysAndValuesWithQuotesAndOddCharactersRoundTrip) {
  const std::vector<std::string> odd = {
      "it's",
      "say \"hi\"",
      "x'); DROP TABLE prefs; --",
      "%s%n ?1 :name @v $v",
      "line\nbreak\ttab\r",
      std::string("nul\0inside", 10),
      "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93",
      "",
  };
  ASSERT_TRUE(Prefs::Open(file_));
  // Each key is stored with the entry at the mirrored position, so with 8 entries index 2, the
  // DROP TABLE text, gets index 5, the one with a NUL byte. No entry is paired with itself, so
  // mixing up key and value would show.
  for (size_t i = 0; i < odd.size(); ++i) Prefs::SetString(odd[i], odd[odd.size() - 1 - i]);
  Reopen();
  for (size_t i = 0; i < odd.size(); ++i) {
    ASSERT_TRUE(Prefs::HasKey(odd[i])) << i;
    EXPECT_EQ(Prefs::GetString(odd[i], "missing"), odd[odd.size() - 1 - i]) << i;
  }
  EXPECT_EQ(IntegrityCheck(file_), "ok");
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStoreForGood) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("a", 1);
  Prefs::SetString("b", "2");
  // The check before Reopen covers the running store, the ones after it the file.
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("a"));
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_FALSE(Prefs::HasKey("b"));
}

// The child writes and saves in a loop and reports each finished Save through a pipe; it is killed at an
// arbitrary point. Whatever a reported Save covered must be there, and the file must be sound.
TEST_F(PrefsTest, SurvivesKillDuringWriteLoop) {
  // The pipe must exist before fork so that both processes share it: fds[0] is the reading end,
  // fds[1] the writing end.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    Log::Capture quiet;
    Prefs::Open(file_);
    // The child must never fall out of this loop into the rest of the test. It ends by the kill or
    // by _exit, which skips destructors, so its copy of dir_ can't delete the folder the parent
    // still needs.
    for (int i = 1;; ++i) {
      Prefs::SetInt("counter", i);
      Prefs::SetString("entry-" + std::to_string(i), std::string(300, 'x') + std::to_string(i));
      Prefs::SetFloat("half", i * 0.5f);
      Prefs::Save();
      // The number is sent only after Save has returned, so whatever the parent reads is a lower
      // limit for what is on disk.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // While the parent holds its own copy of the writing end, the pipe never reaches its end, and
  // draining it would wait for the timeout.
  close(fds[1]);
  int lastSaved = 0, n = 0;
  while (lastSaved < 200 && ReadReport(fds[0], n)) lastSaved = n;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Death by signal shows that the child was still writing when killed and had not left on its
  // own.
  ASSERT_TRUE(WIFSIGNALED(status));
  while (ReadReport(fds[0], n)) lastSaved = n;  // reports already in the pipe
  close(fds[0]);
  ASSERT_GE(lastSaved, 200);

  EXPECT_EQ(IntegrityCheck(file_), "ok");
  ASSERT_TRUE(Prefs::Open(file_));
  int counter = Prefs::GetInt("counter");
  // The child may have saved another round without reporting it: with 200 as the last report, a
  // counter of 201 is fine and 199 is a lost save.
  EXPECT_GE(counter, lastSaved);
  EXPECT_GE(Prefs::GetFloat("half"), lastSaved * 0.5f);
  for (int i = 1; i <= lastSaved; ++i)
    ASSERT_EQ(Prefs::GetString("entry-" + std::to_string(i)), std::string(300, 'x') + std::to_string(i)) << i;
}

TEST_F(PrefsTest, UnusableFileIsLoggedAndTheStoreGoesOnInMemory) {
  { std::ofstream(file_) << "this is not a database, just some bytes that are long enough to matter............"; }
  Log::Capture capture;
  EXPECT_FALSE(Prefs::Open(file_));
  EXPECT_TRUE(capture.Contains("PREFS: "));
  EXPECT_FALSE(Prefs::isOpen());
  // After a failed Open, values are still kept in memory, and Save without a file is silent: the
  // count below stays at the one line from Open.
  Prefs::SetInt("k", 3);
  Prefs::Save();
  EXPECT_EQ(Prefs::GetInt("k"), 3);
  EXPECT_EQ(capture.Count("PREFS: "), 1);
}

TEST_F(PrefsTest, FolderThatDoesNotExistIsLoggedNotFatal) {
  Log::Capture capture;
  // Open does not create missing parent folders; it fails and leaves the store working in memory.
  EXPECT_FALSE(Prefs::Open(dir_.File("no/such/folder/prefs.sqlite3")));
  EXPECT_TRUE(capture.Contains("PREFS: "));
  Prefs::SetString("k", "v");
  EXPECT_EQ(Prefs::GetString("k"), "v");
}

}  // namespace
}  // namespace qb::platform
