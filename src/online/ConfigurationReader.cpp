// ConfigurationReader.cpp -- the fetch loop of the remote configuration and its timing.
#include "online/ConfigurationReader.h"

#include "bridge/ProductConfiguration.h"
#include "online/HtmlAnswer.h"
#include "persistence/SETTINGS.h"
#include "platform/io/AppSettings.h"
#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"

namespace qb {
namespace {

namespace Log = platform::Log;

// The reader of the run and what it found. Fields say who sets and who clears them.
struct ReaderState {
  ConfigurationReader* instance = nullptr;  // set by Create, cleared by the reader's OnDestroy
  bool updated = false;                     // set when a fetch stored a changed configuration, cleared by
                                            // CheckAndResetUpdated
};

ReaderState g;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { g = {}; });

float MinutesBetween(int first, int last) { return 60.0f * static_cast<float>(platform::Random::BackgroundRange(first, last + 1)); }

}  // namespace

void ConfigurationReader::Create() {
  if (g.instance) return;
  platform::SceneObject* object = platform::SceneObject::Create(kObjectName);
  platform::DontDestroyOnLoad(object);
  g.instance = object->AddComponent<ConfigurationReader>();
}

bool ConfigurationReader::CheckAndResetUpdated() {
  const bool updated = g.updated;
  g.updated = false;
  return updated;
}

ConfigurationReader* ConfigurationReader::instance() { return g.instance; }

std::string ConfigurationReader::URL() {
  return platform::AppSettings::Get("ContentBaseURL") + "quillbox/" + ProductConfiguration::GetRemoteConfigFilename();
}

void ConfigurationReader::Start() { StartTask(Loop()); }

// After a success the next fetch comes 131 to 299 minutes later, after an error 41 to 110, after an HTML page 12.
platform::Task ConfigurationReader::Loop() {
  for (;;) {
    const std::string url = URL();
    auto request = platform::Http::GetText(url);
    co_await request;
    if (!request->error().empty()) {
      Log::Warning("Unable to read remote config file '" + url + "'\nError:" + request->error());
      co_await platform::Seconds(kSecondsAfterError);
    } else if (IsHtmlAnswer(request->text())) {
      Log::Info("Got HTML for Configuration, not using.");
      co_await platform::Seconds(kSecondsAfterHtml);
      continue;
    } else {
      Log::Info("Read in remote config file:\n" + Log::Printable(request->text()));
      g.updated = SETTINGS::SaveNewRemoteConfig(request->text());
      co_await platform::Seconds(MinutesBetween(100, 199));
    }
    co_await platform::Seconds(kSecondsBeforeNextPass);
    co_await platform::Seconds(MinutesBetween(30, 99));
  }
}

void ConfigurationReader::OnDestroy() {
  if (g.instance == this) g.instance = nullptr;
}

}  // namespace qb
