// PlayerServices.cpp -- the built-in player services (none: every request fails) and the installed ones.
#include "online/PlayerServices.h"

#include "platform/scene/StaticState.h"

namespace qb {
namespace {

class NoPlayerServices : public PlayerServices {
 public:
  void Authenticate(Done done) override { done(false); }
  void ReportScore(long long, const std::string&, Done done) override { done(false); }
  void ReportProgress(const std::string&, double, Done done) override { done(false); }
};

struct ServicesState {
  NoPlayerServices builtIn;
  PlayerServices* installed = nullptr;  // set by Install, not owned; null means the built-in one
};

ServicesState g;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { g.installed = nullptr; });

}  // namespace

PlayerServices& PlayerServices::Current() { return g.installed ? *g.installed : g.builtIn; }
void PlayerServices::Install(PlayerServices* services) { g.installed = services; }

}  // namespace qb
