// verify_main.cpp -- quillbox-verify's command line: the verification worker, which replays the runs players sent
// with their scores and marks each score verified, refuted or unverifiable.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RunVerifier.h"
#include "wire/ProtocolText.h"

namespace {

using namespace qb::server;

// Runs the verification worker: it reads the options, opens the server's store and asks a
// RunVerifier for one run after another. The outer loop in main outlives store failures, while the
// inner loop takes runs and rests when none waits. A signal only sets g_stop, which both loops and
// Pause check, so the worker ends between runs. With --build-id it instead prints the id of one
// library file and touches no store.
constexpr const char* kUsage =
    "usage: quillbox-verify --store WHERE --libraries DIR [options]\n"
    "  --store WHERE       the server's store: its SQLite file, or postgresql://user@host/db\n"
    "  --libraries DIR     the trusted game library builds, one file a build: DIR/<build id>.so\n"
    "  --lease-seconds N   how long a leased run is this worker's before another may take it, default 30\n"
    "  --cpu-seconds N     CPU time of one replay, default 5\n"
    "  --memory-mb N       address space of one replay, default 512\n"
    "  --wall-seconds N    wall-clock time of one replay before it is killed, default 10\n"
    "  --once              stop once no run waits (else wait for more)\n"
    "  --help              print this text\n"
    "quillbox-verify --build-id FILE prints the build id of a game library file (its name in DIR)\n";

// The only state shared with the signal handler, which does nothing but set it; it is never reset.
std::atomic<bool> g_stop{false};
void StopOnSignal(int) { g_stop = true; }

void Log(const std::string& line) { std::fprintf(stderr, "quillbox-verify: %s\n", line.c_str()); }

bool ParseWhole(const std::string& text, int& out, int min, int max) {
  const std::optional<int> value = qb::protocol::ParseInt(text);
  if (!value || *value < min || *value > max) return false;
  out = *value;
  return true;
}

// host:pid:random, so two workers never share a name even across machines and restarts.
std::string WorkerName() {
  char host[256] = "";
  // One byte less than the buffer is offered and host starts out zeroed, so even a cut-off name
  // ends in a zero byte.
  gethostname(host, sizeof host - 1);
  std::random_device random;
  return std::string(host) + ":" + std::to_string(getpid()) + ":" + std::to_string(random());
}

// quillbox-replay, the replay child, is installed beside this program.
std::string ReplayProgram() {
  std::vector<char> path(4096);
  // readlink adds no terminator, so the text is built from the returned length n.
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  const std::string self = n > 0 ? std::string(path.data(), static_cast<size_t>(n)) : "";
  // Keeps everything up to the last slash: "/opt/qb/quillbox-verify" gives
  // "/opt/qb/quillbox-replay". If the link could not be read, self is empty, rfind gives npos,
  // npos + 1 wraps to 0, and the bare program name is left.
  return self.substr(0, self.rfind('/') + 1) + "quillbox-replay";
}

int PrintBuildId(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "quillbox-verify: cannot read '%s'\n", path.c_str());
    return 1;
  }
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration. The id is worked out from the file's bytes, without loading the library.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::printf("%s\n", qb::journal::LibraryBuildOf(bytes).c_str());
  return 0;
}

// Waits in short steps, so a signal ends the worker at once.
void Pause(std::chrono::milliseconds total) {
  // Counts steps rather than measuring time: 200 ms is four sleeps of 50 ms, and a total that is
  // no multiple of 50 is rounded up.
  for (auto slept = std::chrono::milliseconds(0); slept < total && !g_stop; slept += std::chrono::milliseconds(50))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Recognised only as the sole flag with one file; in any other combination it reaches the loop
  // below and is reported as a bad option.
  if (args.size() == 2 && args[0] == "--build-id") return PrintBuildId(args[1]);
  std::string store;
  RunVerifier::Options options;
  options.log = Log;
  int memory = 512, wall = 10;
  bool once = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Handled before a value is fetched, because --once takes none and would otherwise swallow the
    // next flag.
    if (flag == "--once") {
      once = true;
      continue;
    }
    // The index moves on here, together with reading the value; flag still refers to the option's
    // own name for the error message.
    const std::string value = i + 1 < args.size() ? args[++i] : "";
    bool ok = !value.empty();
    if (flag == "--store")
      store = value;
    else if (flag == "--libraries")
      options.libraries = value;
    else if (flag == "--lease-seconds")
      ok = ParseWhole(value, options.leaseSeconds, 1, 86400);
    else if (flag == "--cpu-seconds")
      ok = ParseWhole(value, options.limits.cpuSeconds, 1, 3600);
    else if (flag == "--memory-mb")
      ok = ParseWhole(value, memory, 16, 1 << 20);
    else if (flag == "--wall-seconds")
      ok = ParseWhole(value, wall, 1, 3600);
    else
      ok = false;
    if (!ok) {
      std::fprintf(stderr, "quillbox-verify: bad option '%s'\n%s", flag.c_str(), kUsage);
      return 2;
    }
  }
  // These two have no default, so the worker cannot start without them.
  if (store.empty() || options.libraries.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Copied after the loop so that the defaults of 512 MB and 10 seconds apply when the flags are
  // absent.
  options.limits.memoryMegabytes = memory;
  options.limits.wall = std::chrono::seconds(wall);
  options.program = ReplayProgram();
  options.worker = WorkerName();
  std::signal(SIGINT, StopOnSignal);
  std::signal(SIGTERM, StopOnSignal);

  // Declared outside the loop, so a store that opened stays open across a later StoreError. If
  // opening itself throws, this stays null and the next round tries again.
  std::unique_ptr<Store> opened;
  bool announced = false;
  while (!g_stop) {
    try {
      if (!opened) opened = OpenStore(store, 1, std::chrono::seconds(5));
      // Made anew after each failure; it works on the store held by opened, which outlives it.
      RunVerifier verifier(*opened, options);
      while (!g_stop) {
        const bool verified = verifier.VerifyOne();
        // The note about the network is logged once, after the first run has been handled, and not
        // repeated for later runs.
        if (verified && !announced) {
          Log(std::string("replays run ") + (SandboxHasOwnNetwork() ? "without a network" : "with the host's network "
                                                                      "(no namespace allowed), but may open no socket"));
          announced = true;
        }
        // With --once only an empty queue ends the worker here; a StoreError is still retried.
        if (!verified && once) return 0;
        // Rests only when nothing was waiting, so a backlog is worked through without gaps.
        if (!verified) Pause(std::chrono::milliseconds(200));
      }
    } catch (const StoreError& e) {
      Log(std::string("store failed: ") + e.what() + "; trying again");
      Pause(std::chrono::seconds(1));
    }
  }
  return 0;
}
