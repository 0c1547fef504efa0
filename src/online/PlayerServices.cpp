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

NoPlayerServices g_none;
PlayerServices* g_current = &g_none;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { g_current = &g_none; });

}  // namespace

PlayerServices& PlayerServices::Current() { return *g_current; }
void PlayerServices::Install(PlayerServices* services) { g_current = services ? services : &g_none; }

}  // namespace qb
