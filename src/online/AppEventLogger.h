// AppEventLogger.h -- the sender of app events: each event is one short text posted with the installation's
// identifier and the device facts to EventLogURL + "logevent", fire and forget (nothing is queued, retried or
// stored). Its component survives scene changes and resends the launch report on each new day the app
// regains focus. Callers: AppEventHelper (the promotions' events among them) and the frame results (a game's own events).
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qb {

class AppEventLogger : public platform::Component {
 public:
  static constexpr const char* kObjectName = "AppEventLogger";
  static constexpr const char* s_DailyTickDayOfYear = "DailyTickDayOfYear";

  // The first event of a run makes the sender and stores today as the daily tick. Inside the development
  // editor nothing is posted. The answer and any error are ignored.
  static void SendAppEvent(const std::string& eventName, const std::string& gameID);

  static int DayOfYear();  // today, local time, 1 to 366
  static int DailyTickDayOfYear();  // -1 until the first event
  static void SetDailyTickDayOfYear(int day);

  // Regaining focus on another day of the year than the stored one sends the launch report again.
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;
};

}  // namespace qb
