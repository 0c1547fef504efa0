// AppEventHelper.h -- the texts of the app's events (launch with play totals, device facts, per-game
// statistics, interrupted plays, late-reveal starts, promotions) and when each goes out. The main menu calls
// the launch and statistics reports each time it starts; they send once per run as written below.
#pragma once

#include <string>

namespace qb {

struct AppEventHelper {
  static bool launched();         // the launch report went out in this run
  static int GameCountReported();  // enabled games when the statistics last went out in this run; 0 at start

  static void AppLaunchedReportOnlyOnce();  // launch, device and interrupted-plays events, once per run
  static void ApplicationLaunched();        // the daily resend: clears launched, then reports again
  static void ReportDetailedGameStatistics();  // when the number of enabled games changed since the last time
  static void ReportPauseLostFocusDelayed();   // takes and clears the interrupted-plays list; sends it if any
  static void PauseLostFocus(const std::string& sku);  // records the SKU; sent with the next launch report
  static void StartGame_LateReveal(const std::string& sku);
  static void PromoDisplayed(const std::string& promo);
  static void PromoError(const std::string& error);  // also logged as a warning
  static void ReportDeviceSpecifications();

  static std::string LaunchText();
  static std::string DeviceSpecificationsText();  // facts that cannot be read are left out

  static std::string GetGameID();  // "quillboxtv" on a TV build, else "quillbox"
};

}  // namespace qb
