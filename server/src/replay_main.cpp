// replay_main.cpp -- quillbox-replay, the verification worker's replay child (ReplaySandbox starts it under its
// limits): loads one trusted game library, reads a run journal on stdin, replays it and writes what the run
// came to on stdout. It links the wire library alone, so it starts in a fraction of what the worker takes.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "wire/RunJournalFormat.h"

namespace {

using namespace qb;

// The library's entry points, resolved by the names the shell resolves (platform/io/NativeLibrary).
unsigned char* (*g_workbuf)() = nullptr;
const unsigned char* WorkBuffer() { return g_workbuf(); }

}  // namespace

// quillbox-replay LIBRARY NETWORK: NETWORK ("own" or "shared") says whether the sandbox got a network namespace.
// Exit status 0 with the outcome lines; else 2 (usage), 3 (the library), 4 (the journal's bytes), 5 (its format).
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) return 3;
  journal::Library calls;
  calls.entrypoint1 = reinterpret_cast<const char* (*)(int, int)>(dlsym(library, "dispatcher1_entrypoint1"));
  calls.entrypoint2 = reinterpret_cast<const char* (*)(int, const char*)>(dlsym(library, "dispatcher1_entrypoint2"));
  g_workbuf = reinterpret_cast<unsigned char* (*)()>(dlsym(library, "dispatcher1_getkpworkbuf"));
  calls.workbuf = WorkBuffer;
  if (!calls.entrypoint1 || !calls.entrypoint2 || !g_workbuf) return 3;
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = read(0, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || bytes.size() > journal::kMaxFileBytes) return 4;
    bytes.append(buffer, static_cast<size_t>(n));
  }
#ifndef __SANITIZE_ADDRESS__  // the sanitizers' runtime opens pipes to test memory (the vptr checks)
  const rlimit noMoreFiles{3, 3};  // the three streams are fds 0 to 2: no file or socket can be opened from here on
  setrlimit(RLIMIT_NOFILE, &noMoreFiles);
#endif
  std::string error;
  const std::optional<journal::Parsed> parsed = journal::Parse(bytes, error);
  if (!parsed) return 5;
  const RunOutcome outcome = journal::Replay(*parsed, calls);
  std::printf("network %s\nscore %d\nwave %d\nframes %d\ncheats %d\ngameover %s\n", argv[2], outcome.score,
              outcome.wave, outcome.frames, outcome.cheats, outcome.gameOverLine.c_str());
  return std::fflush(stdout) == 0 ? 0 : 6;
}
