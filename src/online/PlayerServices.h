// PlayerServices.h -- the platform's player services (sign-in, leaderboards, achievements) as the shell asks
// for them. HighScoreSocial calls them on iOS only; this machine has none, so the installed services answer
// every request with a failure. Tests install a recorder in their place.
#pragma once

#include <functional>
#include <string>

namespace qb {

class PlayerServices {
 public:
  using Done = std::function<void(bool success)>;  // called once, on the main thread
  virtual ~PlayerServices() = default;
  virtual void Authenticate(Done done) = 0;
  virtual void ReportScore(long long score, const std::string& leaderboardID, Done done) = 0;
  virtual void ReportProgress(const std::string& achievementID, double progressAmount, Done done) = 0;

  static PlayerServices& Current();
  static void Install(PlayerServices* services);  // not owned; null puts back the built-in one
};

}  // namespace qb
