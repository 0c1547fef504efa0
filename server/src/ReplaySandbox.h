// ReplaySandbox.h -- replaying an untrusted run journal through a trusted game library in a process of its own,
// with caps on CPU time, memory and wall-clock time and no network, so a journal that crashes or hangs the
// library ends its own replay and nothing else. The verification worker (RunVerifier) calls it; the process is
// quillbox-replay (replay_main.cpp).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "wire/RunJournalFormat.h"

namespace qb::server {

struct ReplayLimits {
  int cpuSeconds = 5;                          // RLIMIT_CPU of the replay
  long memoryMegabytes = 512;                  // RLIMIT_AS
  std::chrono::milliseconds wall{10000};       // killed (SIGKILL) past this
};

struct ReplayResult {
  std::optional<RunOutcome> outcome;  // set when the replay ran to its end
  std::string failure;                // otherwise why not ("used up its CPU time", "timed out", ...)
};

/*
 * The child is started with fork and exec of program (quillbox-replay), with only its standard
 * streams open: the journal comes in on a memory file, the outcome goes out on a pipe. Before the exec it
 * takes its limits, asks to die with its parent, and enters a network namespace of its own (unshare
 * CLONE_NEWNET, with a user namespace when not root), where no network exists; where the system allows
 * neither, it goes on without, and the child still cannot open a socket: once the library is loaded it may
 * open no further file descriptor at all (RLIMIT_NOFILE at its three streams). A sanitizer build leaves the
 * address space and descriptor limits off, since the sanitizers' runtime needs both.
 */
ReplayResult ReplayInSandbox(const std::string& program, const std::string& libraryPath, const std::string& journal,
                             const ReplayLimits& limits);

// Whether the last ReplayInSandbox's child got a network namespace of its own (for the worker's first log line).
bool SandboxHasOwnNetwork();

}  // namespace qb::server
