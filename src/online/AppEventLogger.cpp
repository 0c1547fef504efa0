// AppEventLogger.cpp -- the event posts and the daily resend of the launch report.
#include "online/AppEventLogger.h"

#include "online/AppEventHelper.h"
#include "online/ReportFields.h"
#include "platform/device/Device.h"
#include "platform/io/AppSettings.h"
#include "platform/io/Http.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"

namespace qb {
namespace {

// The sender: set by the first event, cleared by its OnDestroy.
AppEventLogger* g_ael = nullptr;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { g_ael = nullptr; });

void EnsureSender() {
  if (g_ael) return;
  platform::SceneObject* object = platform::SceneObject::Create(AppEventLogger::kObjectName);
  platform::DontDestroyOnLoad(object);
  g_ael = object->AddComponent<AppEventLogger>();
  AppEventLogger::SetDailyTickDayOfYear(AppEventLogger::DayOfYear());
}

}  // namespace

void AppEventLogger::SendAppEvent(const std::string& eventName, const std::string& gameID) {
  EnsureSender();
  if (platform::Device::isEditor()) return;
  // The HTTP module keeps a request alive until it is done, so the post needs no task to wait on it.
  platform::Http::PostForm(platform::AppSettings::Get("EventLogURL") + "logevent", ReportFields::Make(gameID, eventName));
}

int AppEventLogger::DayOfYear() { return platform::Time::Now().dayOfYear; }

int AppEventLogger::DailyTickDayOfYear() { return platform::Prefs::GetInt(s_DailyTickDayOfYear, -1); }

void AppEventLogger::SetDailyTickDayOfYear(int day) { platform::Prefs::SetInt(s_DailyTickDayOfYear, day); }

void AppEventLogger::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus || DayOfYear() == DailyTickDayOfYear()) return;
  SetDailyTickDayOfYear(DayOfYear());
  AppEventHelper::ApplicationLaunched();
}

void AppEventLogger::OnDestroy() {
  if (g_ael == this) g_ael = nullptr;
}

}  // namespace qb
