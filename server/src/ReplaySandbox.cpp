// ReplaySandbox.cpp -- the replay child: starting it under its limits and waiting for its answer.
#include "ReplaySandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "wire/ProtocolText.h"

namespace qb::server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxAnswer = 64 * 1024;  // the child's outcome lines; more is a broken child
// Holds what the latest "network" line read by ReadOutcome said, and is false until a child has
// reported "own". Atomic, so threads may run replays and ask at once.
std::atomic<bool> g_ownNetwork{false};

void Limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  setrlimit(resource, &limit);
}

// In the forked child, before the exec: only async-signal-safe calls.
[[noreturn]] void StartChild(const std::string& program, const std::string& libraryPath, int journalFd, int answerFd,
                             const ReplayLimits& limits, pid_t parent) {
  // The setting outlives the execv of an ordinary program, so the replay itself also dies with the
  // thread that forked it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(125);  // the worker died before the request took hold
  // The plain unshare needs privilege; the second gets it from a new user namespace. If both fail
  // the replay still runs, and argv tells the program "shared".
  const bool ownNetwork = unshare(CLONE_NEWNET) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
  // With cpuSeconds 10, SIGXCPU comes at 10 s and SIGKILL at 11 s, should the first be caught;
  // WhyEnded reads both as CPU time.
  Limit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds) + 1);
#ifndef __SANITIZE_ADDRESS__  // the sanitizers' runtime reserves terabytes of address space for its shadow memory
  const rlim_t bytes = static_cast<rlim_t>(limits.memoryMegabytes) << 20;
  Limit(RLIMIT_AS, bytes, bytes);
#endif
  // Pipes are exempt from this limit, so the answer still gets out.
  Limit(RLIMIT_FSIZE, 0, 0);
  Limit(RLIMIT_CORE, 0, 0);
  // Nothing the library writes on stderr may reach a file (which the file size limit would answer with SIGXFSZ).
  const int quiet = open("/dev/null", O_WRONLY);
  // dup2's copies lack the close-on-exec flag that the originals carry, so stdin and stdout stay
  // open across the execv.
  if (dup2(journalFd, 0) < 0 || dup2(answerFd, 1) < 0 || quiet < 0 || dup2(quiet, 2) < 0) _exit(126);
  syscall(SYS_close_range, 3u, ~0u, 0u);
  const char* argv[] = {program.c_str(), libraryPath.c_str(), ownNetwork ? "own" : "shared", nullptr};
  execv(program.c_str(), const_cast<char* const*>(argv));
  // Reached only when execv fails; WhyEnded knows 127 as a program that could not start.
  _exit(127);
}

// Reads the child's answer until it closes its end, the wall clock runs out or the answer grows too long.
bool ReadAnswer(int fd, Clock::time_point end, std::string& answer) {
  char buffer[4096];
  for (;;) {
    // Worked out anew each turn, so neither signals nor an answer trickling in can stretch the
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of file and a read error both end the answer here; the caller judges the child by its
    // exit status.
    if (got <= 0) return true;
    answer.append(buffer, static_cast<size_t>(got));
    // Checked after the append, so the text can reach 65536 + 4096 bytes at most.
    if (answer.size() > kMaxAnswer) return true;
  }
}

std::optional<RunOutcome> ReadOutcome(std::string_view answer) {
  RunOutcome outcome;
  int fields = 0;
  while (!answer.empty()) {
    // A last line without a line feed counts too: for "wave 3", find gives npos, end becomes 6,
    // and the prefix removed is capped at 6.
    const size_t end = std::min(answer.find('\n'), answer.size());
    const std::string_view line = answer.substr(0, end);
    answer.remove_prefix(std::min(end + 1, answer.size()));
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, space), value = line.substr(space + 1);
    // A value that is negative or no number becomes -1 and adds nothing to fields, while 0 counts.
    const auto number = [&](int& out) { fields += (out = protocol::ParseInt(value).value_or(-1)) >= 0; };
    if (key == "network") g_ownNetwork = value == "own";
    if (key == "score") number(outcome.score);
    if (key == "wave") number(outcome.wave);
    if (key == "frames") number(outcome.frames);
    if (key == "cheats") number(outcome.cheats);
    // The split is at the first space, so the game-over line keeps its own spaces.
    if (key == "gameover") outcome.gameOverLine = std::string(value), ++fields;
  }
  if (fields != 5) return std::nullopt;
  return outcome;
}

// A child killed for the wall clock does not get here: ReplayInSandbox returns its timeout first.
std::string WhyEnded(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    if (signal == SIGXCPU || signal == SIGKILL) return "used up its CPU time";
    return std::string("crashed (") + strsignal(signal) + ")";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "could not start the replay program";
  if (WIFEXITED(status)) return "ended with status " + std::to_string(WEXITSTATUS(status));
  return "ended oddly";
}

}  // namespace

bool SandboxHasOwnNetwork() { return g_ownNetwork; }

ReplayResult ReplayInSandbox(const std::string& program, const std::string& libraryPath, const std::string& journal,
                             const ReplayLimits& limits) {
  // A memory file takes the whole journal before any child exists; a pipe would block once full,
  // with nobody reading.
  const int journalFd = memfd_create("journal", MFD_CLOEXEC);
  int answer[2] = {-1, -1};
  if (journalFd < 0 || pipe2(answer, O_CLOEXEC) != 0) {
    if (journalFd >= 0) close(journalFd);
    return {std::nullopt, std::string("cannot start a replay: ") + std::strerror(errno)};
  }
  // The child shares this file offset, so without the rewind it would read an empty journal.
  const bool written = write(journalFd, journal.data(), journal.size()) == static_cast<ssize_t>(journal.size()) &&
                       lseek(journalFd, 0, SEEK_SET) == 0;
  const Clock::time_point end = Clock::now() + limits.wall;
  const pid_t parent = getpid();
  const pid_t child = written ? fork() : -1;
  if (child == 0) StartChild(program, libraryPath, journalFd, answer[1], limits, parent);
  close(journalFd);
  // While the parent held this write end, ReadAnswer would see no end of file and wait out the
  // clock.
  close(answer[1]);
  if (child < 0) {
    close(answer[0]);
    return {std::nullopt, std::string("cannot start a replay: ") + std::strerror(errno)};
  }
  std::string text;
  const bool answered = ReadAnswer(answer[0], end, text);
  close(answer[0]);
  // Must come before waitpid, which would otherwise wait on a child that is still running.
  if (!answered) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!answered) return {std::nullopt, "timed out after " + std::to_string(limits.wall.count()) + " ms"};
  // Checked before the text is parsed, so outcome lines from a child that then crashed are not
  // used.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {std::nullopt, WhyEnded(status)};
  std::optional<RunOutcome> outcome = ReadOutcome(text);
  if (!outcome) return {std::nullopt, "gave an answer that does not read"};
  return {std::move(outcome), ""};
}

}  // namespace qb::server
