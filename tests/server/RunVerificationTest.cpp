// RunVerificationTest.cpp -- the runs sent with scores and their verification, on the store the run names
// (SQLite here, PostgreSQL under with_postgresql.sh): leases that pass on when a worker dies, one verdict per
// run, and real quillbox-verify processes replaying journals through a scripted library that loops, crashes or
// sleeps on command; under PostgreSQL also a database restart while workers verify.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "RunVerifier.h"
#include "server/ServerFixture.h"
#include "wire/Base64.h"
#include "wire/RunJournalFormat.h"

namespace qb::server {
namespace {

using namespace std::chrono_literals;
using testing::ServerFixture;

constexpr int kUnicode = 17, kOneFrame = 24;
enum Fault { kNone = 0, kLoop = 1, kCrash = 2, kSleep = 3 };  // as the scripted library reads them
constexpr const char* kGameOver = "finishgame,sku=glim,score=100,wave=1";

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A journal of one step for the scripted library: a UNICODE call with the fault's code, then ONEFRAME.
std::string Journal(const std::string& build, Fault fault) {
  std::string step;
  step.push_back(static_cast<char>(kUnicode));
  journal::PutVarint(step, journal::Zigzag(fault));
  step.push_back(static_cast<char>(kOneFrame));
  journal::PutVarint(step, 0);
  std::string bytes = journal::HeaderBytes({.libraryBuild = build, .shellVersion = "test", .device = "pc",
                                            .width = 640, .height = 480, .sku = "glim"});
  journal::PutRecord(bytes, 1, step);
  return journal::Finished(std::move(bytes));
}

// A started quillbox-verify, killed (SIGKILL) and waited for when it goes out of scope unless it ended.
class Worker {
 public:
  Worker(const std::vector<std::string>& args, const std::string& errors) {
    std::vector<const char*> argv{QB_VERIFY_PROGRAM};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (posix_spawn(&pid_, QB_VERIFY_PROGRAM, &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0)
      pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_GT(pid_, 0) << "quillbox-verify did not start";
  }
  ~Worker() { Kill(SIGKILL); }
  void Kill(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  // Waits up to limit for the worker to end by itself; its exit status, or -1 when it did not end.
  int Wait(std::chrono::seconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = 0;
};

class RunVerificationTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    std::filesystem::create_directories(folder_ + "/libraries");
    build_ = journal::LibraryBuildOf(FileBytes(QB_SCRIPTED_LIBRARY));
    std::filesystem::copy_file(QB_SCRIPTED_LIBRARY, folder_ + "/libraries/" + build_ + ".so");
  }

  // A score and its run, posted as the app posts them; the run's HTTP status.
  int PostRun(const std::string& entry, const std::string& journalBytes, int score = 100) {
    const std::string id = "&userid=u1&entryid=" + entry;
    EXPECT_EQ(Post("/logscore", "gameid=com.vexo.vexo1-glim&appevent=Score%3A" + std::to_string(score) +
                                    "%20%7C%20Wave%3A1" + id)->status, 200);
    return Post("/logrun", "gameover=" + httplib::detail::encode_query_param(kGameOver) + "&journal=" +
                               wire::Base64UrlEncode(journalBytes) + id)->status;
  }
  std::pair<std::string, std::string> Check(const std::string& entry) {
    return store().RunCheck("u1", entry).value_or(std::pair{"(no run)", ""});
  }
  std::vector<std::string> WorkerArgs(std::vector<std::string> more) const {
    std::vector<std::string> args{"--store", store_, "--libraries", folder_ + "/libraries"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // The first column of the first row of sql on the store, "" when none.
  std::string Scalar(const std::string& sql) {
    std::string value;
    if (store_.starts_with("postgres")) {
      PGconn* conn = PQconnectdb(store_.c_str());
      PGresult* result = PQexec(conn, sql.c_str());
      if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0) value = PQgetvalue(result, 0, 0);
      PQclear(result);
      PQfinish(conn);
      return value;
    }
    sqlite3* db = nullptr;
    sqlite3_open(store_.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), [](void* out, int, char** values, char**) {
      if (values[0]) *static_cast<std::string*>(out) = values[0];
      return 1;
    }, &value, nullptr);
    sqlite3_close(db);
    return value;
  }
  // Waits up to limit until no run waits.
  bool AllChecked(std::chrono::seconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      try {
        if (store().WaitingRuns() == 0) return true;
      } catch (const StoreError&) {
      }
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  std::string build_;
};

TEST_F(RunVerificationTest, RunFollowsItsScoreOnceAndOnlyAStoredOne) {
  const std::string journal = Journal(build_, kNone);
  EXPECT_EQ(PostRun("e1", journal), 200);
  EXPECT_EQ(Post("/logrun", "gameover=" + httplib::detail::encode_query_param(kGameOver) + "&journal=" +
                                wire::Base64UrlEncode(journal) + "&userid=u1&entryid=e1")->body, "already stored\n");
  const auto run = [&](const std::string& fields) { return Post("/logrun", fields)->status; };
  EXPECT_EQ(run("gameover=finishgame&journal=AAAA&userid=u1&entryid=nosuchscore"), 404);
  EXPECT_EQ(run("gameover=finishgame&journal=A%2BA&userid=u1&entryid=e1"), 400);  // not base64url
  EXPECT_EQ(run("gameover=other&journal=AAAA&userid=u1&entryid=e1"), 400);
  EXPECT_EQ(store().WaitingRuns(), 1);
  EXPECT_EQ(Check("e1").first, RunVerdict::kWaiting);
}

// getbestx marks a verified best and getallum shows every entry's state; ranking only verified scores leaves
// the others out of both.
TEST_F(RunVerificationTest, PagesShowWhatWasCheckedAndMayRankOnlyVerifiedScores) {
  PostRun("checked", Journal(build_, kNone), 100);
  PostRun("unchecked", Journal(build_, kNone), 300);
  const std::optional<RunJob> job = store().LeaseRun("w", 30);
  ASSERT_TRUE(job);
  ASSERT_EQ(job->score, 100);  // the oldest run first
  ASSERT_TRUE(store().FinishRun(job->id, "w", RunVerdict::kVerified, "ok"));
  ASSERT_EQ(Post("/logscore", "gameid=com.vexo.vexo1-glim&appevent=Score%3A200&userid=u1&entryid=norun")->status, 200);
  EXPECT_EQ(Get("/getbestx?gameid=com.vexo.vexo1-glim")->body, "Score:300 | Wave:1");
  const std::string page = Get("/getallum")->body;
  for (const char* row : {"<td class=\"n\">300</td>[^\n]*<td>waiting</td></tr>",
                          "<td class=\"n\">200</td>[^\n]*<td>no run</td></tr>",
                          "<td class=\"n\">100</td>[^\n]*<td>verified</td></tr>"})
    EXPECT_THAT(page, ::testing::ContainsRegex(row));

  ReferenceServer::Options verifiedOnly;
  verifiedOnly.rankVerifiedOnly = true;
  Start(verifiedOnly, /*keepStore=*/true);
  EXPECT_EQ(Get("/getbestx?gameid=com.vexo.vexo1-glim")->body, "Score:100 | Wave:1 | Verified:yes");
  const std::string verifiedPage = Get("/getallum")->body;
  EXPECT_THAT(verifiedPage, ::testing::ContainsRegex("<td class=\"n\">100</td>[^\n]*<td>verified</td></tr>"));
  EXPECT_THAT(verifiedPage, ::testing::Not(::testing::HasSubstr("<td class=\"n\">300</td>")));
}

// A lease keeps a run from other workers until it expires; then another may take it, and only the holder of the
// current lease records the one verdict.
TEST_F(RunVerificationTest, ExpiredLeasePassesOnAndOneVerdictIsRecorded) {
  PostRun("e1", Journal(build_, kNone));
  const std::optional<RunJob> first = store().LeaseRun("a", 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->score, 100);
  EXPECT_EQ(first->gameover, kGameOver);
  EXPECT_FALSE(store().LeaseRun("b", 1));
  std::optional<RunJob> second;
  for (int i = 0; i < 100 && !second; ++i, std::this_thread::sleep_for(50ms)) second = store().LeaseRun("b", 30);
  ASSERT_TRUE(second) << "the expired lease never passed on";
  EXPECT_EQ(second->id, first->id);
  EXPECT_EQ(second->attempts, 2);
  EXPECT_FALSE(store().FinishRun(first->id, "a", RunVerdict::kRefuted, "late"));
  EXPECT_TRUE(store().FinishRun(second->id, "b", RunVerdict::kVerified, "ok"));
  EXPECT_FALSE(store().FinishRun(second->id, "b", RunVerdict::kRefuted, "twice"));
  EXPECT_EQ(Check("e1"), (std::pair<std::string, std::string>{RunVerdict::kVerified, "ok"}));
  EXPECT_FALSE(store().LeaseRun("c", 30));
}

// Each fault of the replay ends its own job; the worker goes on to the next and marks every run.
TEST_F(RunVerificationTest, ReplayFaultsEndOnlyTheirOwnJob) {
  const struct {
    const char* entry;
    std::string journal;
    const char* state;
    const char* detail;
  } cases[] = {
      {"loops", Journal(build_, kLoop), RunVerdict::kUnverifiable, "used up its CPU time"},
      {"crashes", Journal(build_, kCrash), RunVerdict::kUnverifiable, "crashed"},
      {"unknown-build", Journal("0123456789abcdef", kNone), RunVerdict::kUnverifiable, "no trusted library build"},
      {"damaged", Journal(build_, kNone).substr(0, 20), RunVerdict::kUnverifiable, "is damaged"},
      {"fine", Journal(build_, kNone), RunVerdict::kVerified, "replayed to appevent:finishgame"},
  };
  for (const auto& c : cases) ASSERT_EQ(PostRun(c.entry, c.journal), 200) << c.entry;
  Worker worker(WorkerArgs({"--once", "--cpu-seconds", "1"}), folder_ + "/worker.err");
  ASSERT_EQ(worker.Wait(60s), 0) << FileBytes(folder_ + "/worker.err");
  for (const auto& c : cases) {
    const auto [state, detail] = Check(c.entry);
    EXPECT_EQ(state, c.state) << c.entry << ": " << detail;
    EXPECT_NE(detail.find(c.detail), std::string::npos) << c.entry << ": " << detail;
  }
}

TEST_F(RunVerificationTest, ReplayPastTheWallClockIsKilled) {
  PostRun("sleeps", Journal(build_, kSleep));
  Worker worker(WorkerArgs({"--once", "--wall-seconds", "1"}), folder_ + "/worker.err");
  ASSERT_EQ(worker.Wait(30s), 0) << FileBytes(folder_ + "/worker.err");
  EXPECT_EQ(Check("sleeps"), (std::pair<std::string, std::string>{RunVerdict::kUnverifiable,
                                                                 "the replay timed out after 1000 ms"}));
}

// kill -9 of a worker in the middle of a replay: its lease runs out, another worker verifies the run, once.
TEST_F(RunVerificationTest, RunOfAKilledWorkerIsVerifiedOnceByAnother) {
  PostRun("e1", Journal(build_, kSleep));
  Worker first(WorkerArgs({"--lease-seconds", "1"}), folder_ + "/first.err");
  for (int i = 0; i < 400 && Scalar("SELECT attempts FROM runs") != "1"; ++i) std::this_thread::sleep_for(25ms);
  ASSERT_EQ(Scalar("SELECT attempts FROM runs"), "1") << "the first worker never leased the run";
  first.Kill(SIGKILL);  // its replay sleeps for 3 s: the worker dies in the middle of it
  Worker second(WorkerArgs({"--lease-seconds", "30"}), folder_ + "/second.err");
  ASSERT_TRUE(AllChecked(60s)) << FileBytes(folder_ + "/second.err");
  second.Kill(SIGTERM);
  EXPECT_EQ(Check("e1").first, RunVerdict::kVerified) << Check("e1").second;
  EXPECT_EQ(Scalar("SELECT attempts FROM runs"), "2");  // leased by the one that died, then by the other
  EXPECT_EQ(Scalar("SELECT count(*) FROM runs WHERE checked IS NOT NULL"), "1");
}

// Under PostgreSQL: the database restarts while two workers verify; every run is verified all the same.
TEST_F(RunVerificationTest, DatabaseRestartLosesNoJob) {
  if (!store_.starts_with("postgres")) GTEST_SKIP() << "PostgreSQL only";
  const std::string host = store_.substr(store_.find("host=") + 5, store_.find('&') - store_.find("host=") - 5);
  constexpr int kRuns = 150;
  ReferenceServer::Options unlimited;
  unlimited.floodRate = 0;
  Start(unlimited);
  for (int i = 0; i < kRuns; ++i) ASSERT_EQ(PostRun("e" + std::to_string(i), Journal(build_, kNone)), 200);
  Worker a(WorkerArgs({"--lease-seconds", "2"}), folder_ + "/a.err");
  Worker b(WorkerArgs({"--lease-seconds", "2"}), folder_ + "/b.err");
  for (int i = 0; i < 400 && store().WaitingRuns() == kRuns; ++i) std::this_thread::sleep_for(10ms);
  const std::string owner = geteuid() == 0 ? "runuser -u postgres -- " : "";
  const std::string bin = "$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)";
  const long long waiting = store().WaitingRuns();
  ASSERT_EQ(std::system((owner + bin + "/pg_ctl -D " + host + "/data -m fast -w -t 30 restart >/dev/null").c_str()), 0);
  EXPECT_GT(waiting, 0) << "every run was verified before the restart came";
  ASSERT_TRUE(AllChecked(90s)) << FileBytes(folder_ + "/a.err") << FileBytes(folder_ + "/b.err");
  for (int i = 0; i < kRuns; ++i) EXPECT_EQ(Check("e" + std::to_string(i)).first, RunVerdict::kVerified) << i;
}

// What a replay is judged against: the score's game, its game-over line, score and wave.
TEST(Judge, VerdictComesFromWhatTheReplayReached) {
  RunJob job;
  job.gameid = "com.vexo.vexo1-glim";
  job.score = 1200;
  job.wire = "Score:1200 | Wave:3";
  job.gameover = "finishgame,sku=glim,score=1200,wave=3";
  RunOutcome same;
  same.score = 1200;
  same.wave = 3;
  same.gameOverLine = "appevent:" + job.gameover;
  RunOutcome lower = same, otherWave = same, cheats = same, unfinished = same;
  lower.score = 1100;
  lower.gameOverLine = "appevent:finishgame,sku=glim,score=1100,wave=3";
  otherWave.wave = 2;
  cheats.cheats = 2;
  unfinished.gameOverLine.clear();
  const struct {
    const char* name;
    std::string sku;
    RunOutcome outcome;
    const char* state;
  } cases[] = {
      {"the same run", "glim", same, RunVerdict::kVerified},
      {"with cheat keys", "glim", cheats, RunVerdict::kCheated},
      {"a lower score", "glim", lower, RunVerdict::kRefuted},
      {"another wave", "glim", otherWave, RunVerdict::kRefuted},
      {"no game over", "glim", unfinished, RunVerdict::kRefuted},
      {"another game's journal", "lurn", same, RunVerdict::kRefuted},
  };
  for (const auto& c : cases) EXPECT_EQ(Judge(job, c.sku, c.outcome).state, c.state) << c.name;
}

}  // namespace
}  // namespace qb::server
