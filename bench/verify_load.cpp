// verify_load.cpp -- what verifying runs costs (bench/verify_load.sh runs it on a private PostgreSQL):
//   1. per game, one minute of made-up play replayed in the worker's sandbox: CPU per run (the child's, from
//      getrusage), wall per run, runs a second per core and times real time;
//   2. a queue of Glim's one-minute runs drained by 1, 2, 4 and 8 quillbox-verify workers: runs a second;
//   3. logscore and getallum through an in-process quillbox-server, with an empty queue and with 100 k runs
//      waiting: mean and p99 milliseconds a request.
// Usage: bench_verify_load STORE [RUNS_PER_WORKER_STEP]   (STORE a postgresql:// address)
#include <httplib.h>
#include <libpq-fe.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <thread>
#include <vector>

#include "ReferenceServer.h"
#include "ReplaySandbox.h"
#include "platform/io/NativeLibrary.h"
#include "support/JournalSession.h"
#include "wire/Base64.h"

namespace {

using namespace qb;
using Clock = std::chrono::steady_clock;
// 30 steps a second for 60 seconds makes 1800 steps. ReplayPerGame's 60 / cpu column holds only
// while this stays one minute of play.
constexpr int kMinuteSteps = 30 * 60;
constexpr const char* kGlim = "com.vexo.vexo1-glim";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
// RUSAGE_CHILDREN counts only children that have ended and been waited for, and it adds up over
// the life of the process. Callers therefore take the difference of two readings around finished
// runs.
double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Uses a connection of its own, apart from the store's. PQexec runs statements joined by
// semicolons as one transaction and returns the last result, or the error that stopped it; an
// error is printed and the bench goes on.
void Sql(const std::string& store, const std::string& sql) {
  PGconn* conn = PQconnectdb(store.c_str());
  PGresult* result = PQexec(conn, sql.c_str());
  if (PQresultStatus(result) != PGRES_COMMAND_OK) std::fprintf(stderr, "sql failed: %s\n", PQerrorMessage(conn));
  PQclear(result);
  PQfinish(conn);
}

// The sku of game n, from its metadata line ("app:Glim;sku:glim;...").
std::string SkuOf(int n) {
  // The game is chosen by this call, so it must come before the name is asked for: the second call
  // carries no game number.
  platform::NativeLibrary::CallEntrypoint1(static_cast<int>(D1OP1::SETGAMENO), n);
  const std::string line = platform::NativeLibrary::CallEntrypoint1(static_cast<int>(D1OP1::GETAPPNAME), 0);
  const size_t at = line.find("sku:");
  // In "app:Glim;sku:glim;" the key is found at 9 and the next semicolon at 17, so 17 - 9 - 4 = 4
  // characters from 13 give "glim". With no closing semicolon the count is huge and substr stops
  // at the end of the line.
  return at == std::string::npos ? "" : line.substr(at + 4, line.find(';', at) - at - 4);
}

// The journal is kept as raw bytes here; AddRuns encodes it for the store.
struct Run {
  std::string journal, gameover;  // gameover as the app posts it ("finishgame,...")
};

// Returns Glim's run.
Run ReplayPerGame() {
  Run glim;
  std::printf("1. one minute of play replayed in the sandbox, per game (20 runs each)\n");
  std::printf("   %-8s %9s %9s %12s %12s\n", "game", "cpu ms", "wall ms", "runs/s/core", "x real time");
  // Moving the pointer on by 4 skips the "max:" label, so "max:12" is read as 12.
  const int games = std::stoi(platform::NativeLibrary::CallEntrypoint1(static_cast<int>(D1OP1::GETMAXGAMES), 0) + 4);  // "max:N"
  for (int n = 0; n < games; ++n) {
    const std::string sku = SkuOf(n);
    const std::string bytes = testing::MadeUpSession(n, kMinuteSteps, "bench", sku);
    constexpr int kRuns = 20;
    const double cpu0 = ChildCpuSeconds();
    const Clock::time_point start = Clock::now();
    server::ReplayResult result;
    // The result is assigned inside the condition so that the last replay's outcome is still there
    // after the loop, for the game-over line. A failed replay is reported, but its time stays in
    // the means.
    for (int i = 0; i < kRuns; ++i)
      if (!(result = server::ReplayInSandbox(QB_REPLAY_PROGRAM, QB_DOZADUD_PATH, bytes, {})).outcome)
        std::printf("   (failed: %s)\n", result.failure.c_str());
    const double cpu = (ChildCpuSeconds() - cpu0) / kRuns, wall = Seconds(Clock::now() - start) / kRuns;
    // With 0.025 s of CPU a run, this prints 25.0 ms, 1 / 0.025 = 40 runs a second per core and 60
    // / 0.025 = 2400 times real time.
    std::printf("   %-8s %9.1f %9.1f %12.0f %12.0f\n", sku.c_str(), cpu * 1e3, wall * 1e3, 1 / cpu, 60 / cpu);
    const std::string line = result.outcome ? result.outcome->gameOverLine : "";
    if (sku == "glim") glim = {bytes, line.starts_with("appevent:") ? line.substr(9) : "finishgame"};
  }
  return glim;
}

// count scores of Glim with their runs, entry ids prefix + i, straight into the store. The scores are not the
// run's, so each run is refuted, after the same replay a verified one takes.
void AddRuns(server::Store& store, const std::string& prefix, int count, const Run& run) {
  // Scores go in by batches of at most 256: a count of 600 makes commits of 256, 256 and 88.
  for (int i = 0; i < count; i += 256) {
    std::vector<server::ScoreRecord> scores;
    for (int k = i; k < std::min(count, i + 256); ++k)
      scores.push_back({kGlim, 100, "Score:100", "", "", "bench", prefix + std::to_string(k)});
    store.Commit(scores, {});
  }
  const std::string encoded = wire::Base64UrlEncode(run.journal);
  // The same user and the same numbering as in the scores above, so each run names one committed
  // score. Callers need a new prefix for each batch, or the entry ids would repeat.
  for (int i = 0; i < count; ++i) store.AddRun({"bench", prefix + std::to_string(i), run.gameover, encoded});
}

// Returns as soon as the worker is started; the caller must waitpid on the pid, both to know that
// the queue is drained and to reap the process.
pid_t StartWorker(const std::string& store, const std::string& libraries) {
  const char* argv[] = {QB_VERIFY_PROGRAM, "--store", store.c_str(), "--libraries", libraries.c_str(), "--once",
                        nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the child's stderr is redirected, which keeps worker messages out of the bench's own
  // output.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  posix_spawn(&pid, QB_VERIFY_PROGRAM, &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Workers(server::Store& store, const std::string& url, const Run& glim, int perStep) {
  const std::string libraries = std::filesystem::temp_directory_path() / "qb-verify-bench-libraries";
  std::filesystem::create_directories(libraries);
  std::ifstream in(QB_DOZADUD_PATH, std::ios::binary);
  const std::string library{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The copy is named after the build worked out from the library's contents, in the directory the
  // workers get as --libraries. Overwriting lets a copy left by an interrupted bench be replaced
  // instead of throwing.
  std::filesystem::copy_file(QB_DOZADUD_PATH, libraries + "/" + journal::LibraryBuildOf(library) + ".so",
                             std::filesystem::copy_options::overwrite_existing);
  std::printf("2. Glim's one-minute runs drained by workers on one PostgreSQL (%u cores here)\n",
              std::thread::hardware_concurrency());
  for (int workers : {1, 2, 4, 8}) {
    // The load grows with the workers, so the average share stays the same: 100 a step gives 100,
    // 200, 400 and 800 runs.
    const int runs = perStep * workers;
    AddRuns(store, "w" + std::to_string(workers) + "-", runs, glim);
    // The clock starts after the queue is filled, so inserting is not measured, but starting the
    // worker processes is.
    const Clock::time_point start = Clock::now();
    std::vector<pid_t> pids;
    for (int i = 0; i < workers; ++i) pids.push_back(StartWorker(url, libraries));
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    const double seconds = Seconds(Clock::now() - start);
    // The rate divides the number of runs queued, not the number done, so it holds only when the
    // count left waiting is 0.
    std::printf("   %d workers: %d runs in %.2f s, %.0f runs/s (%lld left waiting)\n", workers, runs, seconds,
                runs / seconds, store.WaitingRuns());
  }
  std::filesystem::remove_all(libraries);
}

struct Latency {
  double mean = 0, p99 = 0;
};
Latency Measure(int requests, const std::function<bool()>& request) {
  std::vector<double> ms;
  for (int i = 0; i < requests; ++i) {
    const Clock::time_point start = Clock::now();
    if (!request()) std::printf("   (a request failed)\n");
    ms.push_back(Seconds(Clock::now() - start) * 1e3);
  }
  std::sort(ms.begin(), ms.end());
  // The index works on the sorted times: 1000 requests give 990, with nine slower ones above it,
  // and 300 give 297. Requests must be above 0, as it is both a divisor and the size of the list.
  return {std::accumulate(ms.begin(), ms.end(), 0.0) / requests, ms[static_cast<size_t>(requests * 0.99)]};
}

void QueueCost(const std::string& url) {
  std::printf("3. the cost of waiting runs on logscore and getallum (one client, 1000 requests each)\n");
  server::ReferenceServer::Options options;
  options.store = url;
  options.games = {kGlim};
  options.floodRate = 0;
  options.log = [](const std::string&) {};
  server::ReferenceServer server(options);
  // The port is bound before the listening thread starts, because the client below needs its
  // number.
  const int port = server.BindToAnyPort("127.0.0.1");
  std::thread thread([&] { server.Listen(); });
  while (!server.running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  // Counts on through both phases, so no entry id is sent twice. Each phase posts 1000 + 300
  // times, which makes the scores run from 2 to 2601.
  int post = 0;
  const auto logscore = [&] {
    ++post;
    const auto r = client.Post("/logscore", "gameid=" + std::string(kGlim) + "&appevent=Score%3A" +
                                                std::to_string(1 + post % 5000) + "&userid=q&entryid=q" +
                                                std::to_string(post), "application/x-www-form-urlencoded");
    return r && r->status == 200;
  };
  const auto getallum = [&] {
    const auto r = client.Get("/getallum");
    return r && r->status == 200;
  };
  for (const char* phase : {"no run waiting", "100 k runs waiting"}) {
    // Only the second phase matches, and it must stay second: its rows remain in the tables. They
    // are written straight to the database, and no worker is started in this part to drain them.
    if (phase[0] == '1')
      Sql(url, "INSERT INTO scores (gameid, score, wire, platform, builddate, userid, entryid, received)"
               " SELECT 'com.vexo.vexo1-glim', 50, 'Score:50', '', '', 'queue', 'z' || g, '' FROM generate_series(1, 100000) g;"
               "INSERT INTO runs (score_id, gameid, score, gameover, journal, received)"
               " SELECT id, gameid, score, 'finishgame', 'AAAA', '' FROM scores WHERE userid = 'queue'");
    const Latency posts = Measure(1000, logscore), pages = Measure(1000, getallum);
    // A page right after a post is built anew from the store, with each entry's run state.
    const Latency rebuilt = Measure(300, [&] { return logscore() && getallum(); });
    std::printf("   %-19s logscore mean %.2f ms p99 %.2f ms; getallum mean %.2f ms p99 %.2f ms;"
                " post then page mean %.2f ms p99 %.2f ms (%lld waiting)\n",
                phase, posts.mean, posts.p99, pages.mean, pages.p99, rebuilt.mean, rebuilt.p99,
                server.store().WaitingRuns());
  }
  // Stop must come before join, since the thread stays inside Listen until the server is stopped.
  server.Stop();
  thread.join();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_verify_load postgresql://... [RUNS_PER_WORKER_STEP]\n");
    return 2;
  }
  const std::string url = argv[1];
  const int perStep = argc > 2 ? std::stoi(argv[2]) : 100;
  // The library has to be loaded before ReplayPerGame, which asks it for the number of games and
  // their names.
  if (!platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) return 1;
  const Run glim = ReplayPerGame();
  std::unique_ptr<server::Store> store = server::OpenStore(url, 2, std::chrono::seconds(5));
  // This empties the three tables of whatever database the command line names, so it must be one
  // whose contents can be lost.
  Sql(url, "TRUNCATE scores, events, runs");
  Workers(*store, url, glim, perStep);
  // Part 3 starts with a phase that needs an empty queue, so the scores and runs of part 2 are
  // removed first.
  Sql(url, "TRUNCATE scores, events, runs");
  QueueCost(url);
  return 0;
}
