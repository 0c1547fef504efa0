// PrefsTest.cpp -- the preferences store against a real SQLite file: restarts, crashes, types, odd keys, and
// files that are damaged, locked by another program, on a full disk, removed or not writable.
#include "platform/io/Prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ServicesTestDir.h"
#include "platform/io/Log.h"

namespace qb::platform {
namespace {

// Exercises the static Prefs store against real SQLite files in a scratch folder. Prefs can answer
// from memory, so tests prove what reached the disk by reopening the store or by reading the file
// over a separate connection. Failures are provoked for real: a second connection holds the lock,
// a child process is killed or limited in file size, a folder is made read-only or removed. Queued
// changes are retried by Save at once, or by Poll once the injected clock has moved on.
class PrefsTest : public ::testing::Test {
 protected:
  // Prefs is shared by the whole process, so an open store or an injected clock would otherwise
  // carry over into the next test.
  void TearDown() override {
    Prefs::Close();
    Prefs::SetClockForTests({});
  }
  // Stands for a restart: values read afterwards have to come from the file. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void Reopen() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file_));
  }
  testing::ScratchDir dir_;
  std::string file_ = dir_.File("prefs.sqlite3");
};

// Answers "ok" for a sound file, otherwise the first problem SQLite reports or its error message.
// The connection is opened for writing because SQLite may have to roll back a journal left by a
// killed process before it can read.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    // The text belongs to the statement, so it is copied into result before the finalize. A failed
    // prepare leaves stmt null, which finalize accepts.
    result = stmt && sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                                                       : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// An int as the file holds it, read by a connection of its own; -1 when the key is not there.
int StoredInt(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  // The same -1 comes back when the file or its table cannot be read, so a test that expects -1
  // should also show elsewhere that the file is readable.
  int value = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The prefix is a full path, and its parent folder is searched without descending. The store's own
// path therefore also finds its journals and kept copies, while the path plus ".damaged-" finds
// only the copies.
std::vector<std::string> FilesStartingWith(const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(prefix).parent_path()))
    if (entry.path().string().starts_with(prefix)) found.push_back(entry.path().string());
  return found;
}

// One number from the pipe, or false at its end or when nothing came for ten seconds (a stuck child).
bool ReadReport(int fd, int& n) {
  pollfd p{fd, POLLIN, 0};
  // At the end of the pipe poll still returns 1, but read gives 0 bytes, so the size check turns
  // that into false.
  return poll(&p, 1, 10000) == 1 && read(fd, &n, sizeof n) == sizeof n;
}

TEST_F(PrefsTest, ValuesAndDeletionsSurviveRestart) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("BootCount-20171029", 11);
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
  // Text that looks like a number, on purpose: SQLite would convert it to 12 when asked for an
  // int, so the stored type has to decide and not the conversion.
  Prefs::SetString("s", "12");
  Prefs::SetInt("retyped", 3);
  Prefs::SetString("retyped", "now text");
  // The first pass reads what was just set; the Reopen at its end makes the second pass read the
  // same values from the file.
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
  // The string with the NUL is built with its length of 10, as the plain constructor would stop
  // after "nul". The last entry makes the empty string both a key and a value.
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
  // Pairs the list with itself in reverse, so each string serves once as a key and once as a
  // value: with 8 entries, key 0 gets string 7 and key 7 gets string 0.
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
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("a"));
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_FALSE(Prefs::HasKey("b"));
}

// The child writes and saves in a loop and reports each finished Save through a pipe; it is killed at an
// arbitrary point. Whatever a reported Save covered must be there, and the file must be sound.
TEST_F(PrefsTest, SurvivesKillDuringWriteLoop) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With no read end of its own, the child is stopped by a failing write if the parent goes
    // away, instead of looping on.
    close(fds[0]);
    Log::Capture quiet;
    Prefs::Open(file_);
    for (int i = 1;; ++i) {
      Prefs::SetInt("counter", i);
      Prefs::SetString("entry-" + std::to_string(i), std::string(300, 'x') + std::to_string(i));
      Prefs::SetFloat("half", i * 0.5f);
      Prefs::Save();
      // Reported only after Save has returned, so a number in the pipe is a promise that
      // everything up to it is stored.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // The parent's copy of the write end has to go, or the pipe would never end after the child's
  // death and the draining loop below would sit out its ten seconds.
  close(fds[1]);
  int lastSaved = 0, n = 0;
  while (lastSaved < 200 && ReadReport(fds[0], n)) lastSaved = n;
  kill(child, SIGKILL);
  int status = 0;
  // Waiting first means the child can add no more reports, so the draining loop after it sees the
  // final one.
  waitpid(child, &status, 0);
  // Shows that the child was still in its loop when killed and had not left through the failed
  // write.
  ASSERT_TRUE(WIFSIGNALED(status));
  while (ReadReport(fds[0], n)) lastSaved = n;  // reports already in the pipe
  close(fds[0]);
  ASSERT_GE(lastSaved, 200);

  EXPECT_EQ(IntegrityCheck(file_), "ok");
  ASSERT_TRUE(Prefs::Open(file_));
  int counter = Prefs::GetInt("counter");
  // Not an equality: the child may have stored 201 and been killed before reporting it, which
  // leaves lastSaved at 200 and the counter at 201.
  EXPECT_GE(counter, lastSaved);
  EXPECT_GE(Prefs::GetFloat("half"), lastSaved * 0.5f);
  for (int i = 1; i <= lastSaved; ++i)
    ASSERT_EQ(Prefs::GetString("entry-" + std::to_string(i)), std::string(300, 'x') + std::to_string(i)) << i;
}

// A damaged file is kept under a dated name with its journal; a fresh store starts and saves as usual.
TEST_F(PrefsTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
  const auto notADatabase = [&] {
    std::ofstream(file_) << "this is not a database, just some bytes that are long enough to matter............";
  };
  // 400 values of 200 characters make a file of some 80 KB. Cutting it in half keeps a valid
  // header but loses pages, so unlike the first case the damage lies deeper than the start of the
  // file.
  const auto truncatedDatabase = [&] {
    ASSERT_TRUE(Prefs::Open(file_));
    for (int i = 0; i < 400; ++i) Prefs::SetString("entry-" + std::to_string(i), std::string(200, 'x'));
    Prefs::Close();
    std::filesystem::resize_file(file_, std::filesystem::file_size(file_) / 2);
  };
  for (const auto& damage : {std::function<void()>(notADatabase), std::function<void()>(truncatedDatabase)}) {
    damage();
    // Taken before Open, which moves the file away, so that the kept copy can be compared byte for
    // byte.
    const std::string original = ReadBytes(file_);
    Log::Capture capture;
    EXPECT_TRUE(Prefs::Open(file_));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].text.find("PREFS: '" + file_ + "' is damaged ("), std::string::npos);
    EXPECT_NE(capture.Lines()[0].text.find("kept as '" + file_ + ".damaged-"), std::string::npos);
    EXPECT_FALSE(Prefs::HasKey("entry-1"));
    Prefs::SetInt("k", 3);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("k"), 3);
    std::vector<std::string> kept = FilesStartingWith(file_ + ".damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), original);
    Prefs::Close();
    // The kept copy goes too, otherwise the second kind of damage would find two copies where one
    // is expected.
    for (const auto& f : FilesStartingWith(file_)) std::filesystem::remove(f);
  }
}

// A second program in the middle of a long write transaction, as a backup tool or a second copy would be.
class OtherConnection {
 public:
  explicit OtherConnection(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    // IMMEDIATE takes the write lock now and not at the first write. Other connections can still
    // read but cannot write until Commit.
    Exec("BEGIN IMMEDIATE");
    // The prefs table has to exist already, so a test opens the store once before it creates this
    // object. The row stays invisible to others until Commit.
    Exec("INSERT INTO prefs(key, kind, value) VALUES('other', 0, 7) ON CONFLICT(key) DO UPDATE SET value = 7");
  }
  // Closing with the transaction still open rolls it back, so without Commit the row is never
  // stored.
  ~OtherConnection() { sqlite3_close(db_); }
  void Commit() { Exec("COMMIT"); }

 private:
  // A void function of its own because ASSERT macros cannot be used in a constructor.
  void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  sqlite3* db_ = nullptr;
};

TEST_F(PrefsTest, WritesBehindAnotherProgramsLockAreQueuedAndWrittenOnceItClears) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("gone", 1);
  Prefs::SetInt("NumLaunches", 4);
  Prefs::Close();
  OtherConnection other(file_);
  Log::Capture capture;
  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_EQ(Prefs::GetInt("NumLaunches"), 4) << "a lock for writing does not stop the read";
  // Four changes follow but only three keys: NumLaunches goes to 5 and then 6, and just the last
  // value is kept. That is why the log later speaks of 3 queued changes.
  Prefs::SetInt("NumLaunches", 5);
  Prefs::SetFloat("SecondsPlayed2", 2.5f);
  Prefs::DeleteKey("gone");
  Prefs::SetInt("NumLaunches", 6);
  EXPECT_EQ(capture.Count("is locked by another program; changes are kept in memory"), 1);
  EXPECT_TRUE(Prefs::isOpen()) << "the file is not dropped for the run";
  EXPECT_EQ(Prefs::GetInt("NumLaunches"), 6);
  Prefs::Save();
  EXPECT_EQ(StoredInt(file_, "NumLaunches"), 4) << "still locked";
  other.Commit();
  // Save tries the queue at once, so this test needs no injected clock.
  Prefs::Save();
  EXPECT_EQ(StoredInt(file_, "NumLaunches"), 6);
  EXPECT_EQ(StoredInt(file_, "other"), 7) << "the other program's write stays";
  EXPECT_EQ(StoredInt(file_, "gone"), -1);
  EXPECT_EQ(capture.Count("is free again; 3 queued changes written"), 1);
  Prefs::SetInt("NumLaunches", 7);
  EXPECT_EQ(StoredInt(file_, "NumLaunches"), 7) << "written through again";
}

TEST_F(PrefsTest, QueuedWritesGoOutWithinASecondOfTheLockClearing) {
  auto now = std::chrono::steady_clock::now();
  // The clock reads now by reference, so moving the variable moves the store's time without any
  // sleeping.
  Prefs::SetClockForTests([&] { return now; });
  ASSERT_TRUE(Prefs::Open(file_));
  auto other = std::make_unique<OtherConnection>(file_);
  Log::Capture capture;
  Prefs::SetInt("BootCount-20171029", 11);
  other->Commit();
  other.reset();
  Prefs::Poll();
  // The lock is already gone here; only the waiting time holds the write back, and -1 means the
  // key is not in the file yet.
  EXPECT_EQ(StoredInt(file_, "BootCount-20171029"), -1) << "the retry waits its second";
  now += std::chrono::milliseconds(1100);
  Prefs::Poll();
  EXPECT_EQ(StoredInt(file_, "BootCount-20171029"), 11);
}

TEST_F(PrefsTest, ALockHeldPastTheEndOfTheRunCostsOneLineAndLeavesTheFileSound) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("kept", 1);
  OtherConnection other(file_);
  Log::Capture capture;
  Prefs::SetInt("kept", 2);
  Prefs::SetInt("new", 3);
  // Close is the last chance to write the queue. The lock still stands, so the changes to "kept"
  // and "new" are given up and counted as 2.
  Prefs::Close();
  EXPECT_EQ(capture.Count("is still locked by another program; 2 changes of this run are not saved"), 1);
  other.Commit();
  // The value written before the lock was taken is still there: the lost change did not touch it.
  EXPECT_EQ(StoredInt(file_, "kept"), 1);
  EXPECT_EQ(IntegrityCheck(file_), "ok");
}

// The folder is made read-only for the process (as root, by running the check as another user, since root
// writes anyway). The stored values are still there for the run; nothing is written.
TEST_F(PrefsTest, AStoreThatCannotBeWrittenIsStillRead) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("AudioVolumeLevel", 3);
  Prefs::SetString("RemoteConfig-20191023", "enable:glim");
  Prefs::Close();
  const std::string before = ReadBytes(file_);
  // SQLite keeps its journal beside the database, so a folder that takes no new files stops
  // writing even before the file's own permissions matter.
  chmod(dir_.path().c_str(), 0555);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, since after setuid the process no longer has the right to do so.
    // Exit status 77 tells the parent to skip the test.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    Log::Capture capture;
    // Open answers false although the values were loaded. Expectations failing in a child would
    // not reach the parent's results, so each step has its own exit status.
    if (Prefs::Open(file_)) _exit(1);
    if (Prefs::GetInt("AudioVolumeLevel") != 3 || Prefs::GetString("RemoteConfig-20191023") != "enable:glim") _exit(2);
    if (capture.Count("cannot be written") != 1 || capture.Count("nothing of this run will be saved") != 1) _exit(3);
    Prefs::SetInt("AudioVolumeLevel", 0);
    Prefs::Close();
    // Still one line in total: the later SetInt and Close add no further complaint.
    _exit(capture.Lines().size() == 1 ? 0 : 4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Restored before the first assertion, so that the scratch folder can be cleaned up even if the
  // test stops there.
  chmod(dir_.path().c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(file_), before);
}

TEST_F(PrefsTest, FolderThatDoesNotExistIsLoggedNotFatal) {
  Log::Capture capture;
  EXPECT_FALSE(Prefs::Open(dir_.File("no/such/folder/prefs.sqlite3")));
  EXPECT_TRUE(capture.Contains("PREFS: "));
  // Without a file the store still works in memory, and Close then counts this one change as not
  // saved.
  Prefs::SetString("k", "v");
  EXPECT_EQ(Prefs::GetString("k"), "v");
  Prefs::Close();
  EXPECT_TRUE(capture.Contains("still cannot be written; 1 changes of this run are not saved"));
}

// RLIMIT_FSIZE stands in for a full disk: it needs no privileges and no file system of its own, and a child
// process keeps it to itself. Every write into a file then fails as a full disk's would (EFBIG instead of ENOSPC).
void DiskFull(bool full) {
  // By default this signal ends the process when the limit is hit; ignored, it lets the write fail
  // with an error the store can handle.
  signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops to 0. The hard limit stays unlimited, so the same process can raise
  // the soft one again without privileges.
  const rlimit limit{full ? 0 : RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs body in a child process (so the file size limit stays there); its exit status, or -1 when it did not exit.
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  // _exit leaves without running the static destructors and exit handlers the child inherited from
  // the test program.
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PrefsTest, WritesTheDiskHasNoRoomForAreHeldAndWrittenOnceThereIsRoom) {
  EXPECT_EQ(InChild([this] {
              Log::Capture capture;
              if (!Prefs::Open(file_)) return 1;
              Prefs::SetInt("NumLaunches", 1);
              DiskFull(true);
              // Two different keys are changed while the disk is full, which gives the "2 queued"
              // expected in the log below.
              Prefs::SetInt("NumGameOvers", 1);
              Prefs::SetString("PendingScorePosts", "gameid=glim&entryid=1\n");
              Prefs::Save();
              if (!Prefs::isOpen()) return 2;  // the store is not dropped for the run
              // Read over a separate connection, because Prefs itself would answer 1 from memory.
              if (StoredInt(file_, "NumGameOvers") != -1) return 3;
              DiskFull(false);
              Prefs::Save();
              if (StoredInt(file_, "NumGameOvers") != 1) return 4;
              if (capture.Count("cannot be written") != 1 || capture.Count("can be written again; 2 queued") != 1) return 5;
              Prefs::SetInt("NumGameOvers", 2);
              return StoredInt(file_, "NumGameOvers") == 2 ? 0 : 6;  // written through again
            }),
            0);
  EXPECT_EQ(IntegrityCheck(file_), "ok");
}

TEST_F(PrefsTest, AStoreThatCouldNotBeOpenedIsOpenedAgainWithTheRunsChanges) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("NumLaunches", 4);
  Prefs::SetInt("AudioVolumeLevel", 3);
  Prefs::Close();
  EXPECT_EQ(InChild([this] {
              auto now = std::chrono::steady_clock::now();
              Prefs::SetClockForTests([&] { return now; });
              Log::Capture capture;
              DiskFull(true);
              // The limit is set before Open, so the store cannot be opened for writing at all,
              // unlike the test above where it was open when the disk filled up.
              if (Prefs::Open(file_)) return 1;
              if (Prefs::GetInt("AudioVolumeLevel") != 3) return 2;  // what is stored is read all the same
              // Builds on the stored 4, so finding 5 in the file later proves that the old value
              // was read and the change carried over.
              Prefs::SetInt("NumLaunches", Prefs::GetInt("NumLaunches") + 1);
              DiskFull(false);
              now += std::chrono::milliseconds(1100);
              // With more than a second gone by on the injected clock, Poll opens the store again
              // and writes the one queued change.
              Prefs::Poll();
              if (!Prefs::isOpen() || StoredInt(file_, "NumLaunches") != 5) return 3;
              return capture.Count("cannot be opened") == 1 && capture.Count("can be written again; 1 queued") == 1 ? 0 : 4;
            }),
            0);
  EXPECT_EQ(StoredInt(file_, "AudioVolumeLevel"), 3);
}

TEST_F(PrefsTest, ADataFolderRemovedWhileRunningIsMadeAgainAtTheNextSave) {
  const std::string folder = dir_.File("data");
  std::filesystem::create_directory(folder);
  const std::string file = folder + "/prefs.sqlite3";
  ASSERT_TRUE(Prefs::Open(file));
  Prefs::SetInt("NumLaunches", 7);
  // The open database stays usable on Linux after its name is gone, so writes could go on
  // succeeding into a file nobody can find again.
  std::filesystem::remove_all(folder);
  Log::Capture capture;
  Prefs::SetFloat("SecondsPlayed2", 12.5f);
  Prefs::Save();
  // This value was written before the folder was removed, so the new file has to be filled with
  // the whole store and not just the latest change.
  EXPECT_EQ(StoredInt(file, "NumLaunches"), 7);
  EXPECT_EQ(capture.Count("no longer names the open store"), 1);
  Prefs::SetInt("NumGameOvers", 1);
  EXPECT_EQ(StoredInt(file, "NumGameOvers"), 1) << "written through to the new store";
}

}  // namespace
}  // namespace qb::platform
