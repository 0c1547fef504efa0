// CreditsReader.cpp -- the one credits fetch of a run.
#include "online/CreditsReader.h"

#include "wire/ProtocolText.h"
#include "online/HtmlAnswer.h"
#include "persistence/SETTINGS.h"
#include "platform/io/AppSettings.h"
#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"

namespace qb {

namespace {

namespace Log = platform::Log;
namespace Prefs = platform::Prefs;

// Set by Create when it starts the run's one reader; cleared only by the reset.
bool& haveLaunched() {
  static bool launched = false;
  return launched;
}

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { haveLaunched() = false; });

}  // namespace

bool CreditsReader::HaveLaunched() { return haveLaunched(); }

CreditsReader* CreditsReader::Create() {
  if (haveLaunched()) return nullptr;
  // Set before the fetch begins and not taken back on failure, which limits a run to one attempt.
  haveLaunched() = true;
  platform::SceneObject* object = platform::SceneObject::Create(kObjectName);
  // Keeps the fetch going when the player leaves the scene that started it.
  platform::DontDestroyOnLoad(object);
  return object->AddComponent<CreditsReader>();
}

void CreditsReader::Start() { StartTask(Fetch()); }

platform::Task CreditsReader::Fetch() {
  auto request = platform::Http::GetText(platform::AppSettings::Get("ContentBaseURL") + "quillbox/credits.txt");
  co_await request;
  const std::string& text = request->text();
  // The error and HTML checks come before the length test, so a failed request or a substitute
  // page leaves the stored credits untouched.
  if (!request->error().empty()) {
    Log::Warning("Unable to read remote credits file,\n'" + request->error() + "'");
  } else if (IsHtmlAnswer(text)) {
    Log::Info("Got HTML for Credits, not using.");
  } else if (const size_t length = protocol::CountCharacters(text); length >= kShortestKept) {
    Prefs::SetString(SETTINGS::s_CreditsKey, text);
    Prefs::Save();
    Log::Info("Got " + std::to_string(length) + " bytes of credits text");
  } else {
    Prefs::DeleteKey(SETTINGS::s_CreditsKey);
  }
  // Reached from every branch, since none returns early. The object goes but the launched flag
  // stays, so Create still returns null afterwards.
  platform::Destroy(sceneObject());
}

}  // namespace qb
