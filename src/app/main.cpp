// main.cpp -- quillbox's command line and start-up: parse flags, set up the data folder and log, read the
// settings, take a replay's header, seed the run, set the platform, register the scenes and run the engine loop.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/RecordedRun.h"
#include "app/RegisterScenes.h"
#include "app/StartUp.h"
#include "app/VerifyRun.h"
#include "app/Wiring.h"
#include "input/configure.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/io/AppSettings.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Http.h"
#include "platform/io/LaunchOptions.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/QuitSignals.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "play/test1.h"
#include "screens/criticalerror.h"

namespace {

using namespace qb::platform;

constexpr const char* kDefaultStartScene = "zeroscene";
constexpr int kDataFolderInUse = 3;  // the exit status of a second copy on one data folder

// Points the data folder, the log file and the preferences store at the folder this run uses, and reads the
// settings (the file in that folder, the environment, --set). False, with a line on stderr, when another copy
// of the app uses the folder: this one then touches nothing in it.
bool SetUpDataFolder(const LaunchOptions& options) {
  DataFolder::SetPath(options.dataDir.empty() ? DataFolder::Path() : options.dataDir);
  if (!DataFolder::LockForThisRun()) {
    std::fprintf(stderr,
                 "quillbox: another copy of QuillBox is using the data folder '%s'; only one copy may use a data "
                 "folder at a time (give this one another with --data-dir)\n",
                 Log::Printable(DataFolder::Path()).c_str());
    return false;
  }
  Log::OpenFile(DataFolder::Path() + "/quillbox.log");
  Prefs::Open(DataFolder::Path() + "/prefs.sqlite3");
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  AppSettings::Load(environment, options.settings);
  return true;
}

// Whether the asked-for first scene exists; when not, says which scenes there are (as --play names the games).
bool StartSceneExists(const std::string& asked) {
  if (SceneRegistry::Contains(asked)) return true;
  std::string names;
  for (const std::string& name : SceneRegistry::Names()) names += (names.empty() ? "" : ", ") + name;
  Log::Error("STARTUP: --scene " + Log::Printable(asked) + ": no such scene; the scenes are: " + names);
  return false;
}

void CloseDataFolder() {
  Http::Shutdown();
  Prefs::Close();
  Log::CloseFile();
}

}  // namespace

int main(int argc, char** argv) {
  QuitSignals::Install();  // from here on SIGINT and SIGTERM end the run as closing the window does
  LaunchOptions& options = LaunchOptions::Current();
  options.engine.startScene = kDefaultStartScene;
  std::string error;
  if (!ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "quillbox: %s\n%s", error.c_str(), LaunchUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(LaunchUsage().c_str(), stdout);
    return 0;
  }
  // No window, no scenes and no data folder: the journal and the library alone.
  if (!options.verifyRunPath.empty()) return qb::app::VerifyRun(options.verifyRunPath);
  if (!SetUpDataFolder(options)) return kDataFolderInUse;
  std::unique_ptr<InputReplay> replay = qb::app::OpenReplay(options);  // before anything reads the options
  if (options.seed) Random::SeedRun(*options.seed);
  if (options.platformGiven) Device::SetPlatformKind(options.platform);
  const PlatformKind kind = Device::platformKind();
  // Where touch controls show, the mouse is a finger too, so they can be tried (and used) with a mouse.
  if (kind == PlatformKind::Android || kind == PlatformKind::IPhonePlayer || qb::configure::Decide().hasTouch())
    Input::SetMouseIsFinger(true);
  Log::Info("quillbox " + Device::appVersion() + " starting as " + Device::PlatformKindName(Device::platformKind()));

  qb::app::RegisterScenes();
  qb::app::InstallWiring();
  // A library that does not load, or refuses the handshake, leaves only the critical-error screen; --play
  // goes straight into play, and an unknown game ends the run before a window opens.
  std::string start = options.engine.startScene;
  if (!qb::app::LoadGameLibrary()) {
    start = qb::criticalerror::kSceneName;
  } else if (!options.playSku.empty() && !QuitSignals::Received()) {  // quitting: the engine ends at once
    switch (qb::app::PrepareToPlay(options.playSku)) {
      case qb::app::PlayStart::Ready: start = qb::test1::kSceneName; break;
      case qb::app::PlayStart::CriticalError: start = qb::criticalerror::kSceneName; break;
      case qb::app::PlayStart::UnknownGame: CloseDataFolder(); return 2;
    }
  }
  if (!StartSceneExists(start)) {
    CloseDataFolder();
    return 2;
  }
  options.engine.startScene = start;
  Engine engine(options.engine);
  if (!engine.Init()) return 1;
  qb::app::StartRecordedInput(engine, options, std::move(replay));
  int status = engine.Run();
  // A run that ends on the critical-error screen has failed, whatever the screen showed.
  if (SceneManager::ActiveSceneName() == qb::criticalerror::kSceneName) status = std::max(status, 1);
  CloseDataFolder();
  return status;
}
