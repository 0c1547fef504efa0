// AppEventHelper.cpp -- building the event texts and sending them through AppEventLogger.
#include "online/AppEventHelper.h"

#include "bridge/Zelk2DGame.h"
#include "bridge/dispatcher1.h"
#include "input/configure.h"
#include "online/AppEventLogger.h"
#include "persistence/PauseLostFocusTracker.h"
#include "persistence/Statistics.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb {

namespace {

// What the event reports remember for the run. Fields say who sets and who clears them.
struct EventReportState {
  bool launched = false;       // set by AppLaunchedReportOnlyOnce, cleared by ApplicationLaunched's daily resend
  int gameCountReported = 0;   // set by ReportDetailedGameStatistics
};

EventReportState& S() {
  static EventReportState state;
  return state;
}

// Puts both fields back to their defaults, so after a reset the launch report and the statistics
// can go out again.
[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { S() = {}; });

// Every event of this file goes through here, and the game ID is worked out anew for each one.
void Send(const std::string& text) { AppEventLogger::SendAppEvent(text, AppEventHelper::GetGameID()); }

}  // namespace

std::string AppEventHelper::LaunchText() {
  return "AppLaunched/lib:" + dispatcher1::libtest1_version + "/starts:" + std::to_string(Statistics::GetTotalNumStarts()) +
         "/gameovers:" + std::to_string(Statistics::GetTotalNumGameOvers()) +
         "/time:" + Statistics::TimeFormatter(Statistics::GetTotalSecondsPlayed()) +
         "/enab:" + std::to_string(dispatcher1::MaxGames()) + "/boot:" + std::to_string(Statistics::BootCount()) +
         "/menu:" + std::to_string(Statistics::MainmenuVisits());
}

bool AppEventHelper::launched() { return S().launched; }
int AppEventHelper::GameCountReported() { return S().gameCountReported; }

void AppEventHelper::AppLaunchedReportOnlyOnce() {
  if (S().launched) return;
  // Set before anything is sent, so a repeated call stops at the check above. The flag means the
  // report was started, not that it arrived.
  S().launched = true;
  Send(LaunchText());
  ReportDeviceSpecifications();
  // Interrupted plays recorded after this point wait for the next launch report, in a later run or
  // on the daily resend.
  ReportPauseLostFocusDelayed();
}

void AppEventHelper::ApplicationLaunched() {
  // Without this the call below would return at once, because the first launch report of the run
  // left the flag set.
  S().launched = false;
  AppLaunchedReportOnlyOnce();
}

void AppEventHelper::ReportDetailedGameStatistics() {
  const int enabled = dispatcher1::MaxGames();
  // The count starts at 0, so nothing goes out while no game is enabled. With 12 games enabled the
  // first call sends, a second call with 12 is silent, and a change to 14 sends again.
  if (S().gameCountReported != enabled) Send("Statistics:" + Zelk2DGame::AggregatedAppStatistics());
  S().gameCountReported = enabled;
}

void AppEventHelper::ReportPauseLostFocusDelayed() {
  // Reading the list also empties it, and the post is not retried, so these entries get a single
  // attempt at delivery.
  const std::string list = PauseLostFocusTracker::RetrieveAndClearLastSessionsPauses();
  if (!list.empty()) Send("PauseLostFocusDelayed:" + list);
}

void AppEventHelper::PauseLostFocus(const std::string& sku) { PauseLostFocusTracker::RecordPausedLostFocusThisSKU(sku); }

void AppEventHelper::StartGame_LateReveal(const std::string& sku) { Send("StartGame:LateReveal:" + sku); }

void AppEventHelper::PromoDisplayed(const std::string& promo) { Send("PromoDisplayed:" + promo); }

void AppEventHelper::PromoError(const std::string& error) {
  Send("PromoError:" + error);
  // The event carries the error text unchanged; only the log line passes through Printable.
  platform::Log::Warning(platform::Log::Printable(error));
}

std::string AppEventHelper::DeviceSpecificationsText() {
  namespace Device = platform::Device;
  std::string text = "DeviceSpecifications";
  // Appends "/key:value" and skips an empty value together with its key, so a reader of the text
  // must look facts up by key, not by position.
  auto add = [&](const char* key, const std::string& value) {
    if (!value.empty()) text += std::string("/") + key + ":" + value;
  };
  // A negative number counts as unknown and is left out, while 0 is kept and written.
  auto addNumber = [&](const char* key, int value) {
    if (value >= 0) add(key, std::to_string(value));
  };
  const Device::GraphicsFacts graphics = Device::graphics();
  add("deviceModel", Device::deviceModel());
  add("deviceOS", Device::operatingSystem());
  add("deviceName", Device::deviceName());
  add("deviceType", Device::deviceType());
  addNumber("graphicsDeviceID", graphics.deviceID);
  add("graphicsDeviceName", graphics.deviceName);
  add("graphicsDeviceType", graphics.deviceType);
  add("graphicsDeviceVendor", graphics.deviceVendor);
  addNumber("graphicsMemorySize", graphics.memorySizeMB);
  const std::vector<std::string> pads = platform::Input::GetJoystickNames();
  // Written even when no pad is connected, as "/gamepads:0", unlike the facts above that drop out
  // when empty.
  text += "/gamepads:" + std::to_string(pads.size());
  for (const std::string& name : pads) text += "/Joy0:" + name;
  return text;
}

void AppEventHelper::ReportDeviceSpecifications() { Send(DeviceSpecificationsText()); }

std::string AppEventHelper::GetGameID() {
  const configure* c = configure::Instance();
  // The null check comes first, so without a configure instance the ID is "quillbox".
  return c && c->TV ? "quillboxtv" : "quillbox";
}

}  // namespace qb
