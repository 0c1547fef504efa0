// QuitSignals.cpp -- the async-signal-safe flag behind SIGINT and SIGTERM.
#include "platform/scene/QuitSignals.h"

#include <SDL_hints.h>

#include <csignal>

#include "platform/scene/StaticState.h"

namespace qb::platform::QuitSignals {
namespace {

volatile std::sig_atomic_t g_received = 0;  // set by the handler, read by the main thread

[[maybe_unused]] const bool kRegistered = RegisterStaticReset([] { g_received = 0; });

extern "C" void OnQuitSignal(int) { g_received = 1; }

}  // namespace

void Install() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SDL would otherwise take them over when its events start
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Received() { return g_received != 0; }

}  // namespace qb::platform::QuitSignals
