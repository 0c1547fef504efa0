// Harness.cpp -- the headless engine for tests, with a throw-away data folder.
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/Wiring.h"
#include "platform/input/Input.h"
#include "platform/io/AppSettings.h"
#include "platform/io/DataFolder.h"
#include "platform/io/LaunchOptions.h"
#include "platform/io/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/StaticState.h"

namespace qb::testing {
namespace {

using namespace qb::platform;

// Boots a headless engine on freshly reset static state, points the platform's global settings at
// the test's own folder, device and server, and undoes this on destruction. Because that state is
// shared by the whole process, a second harness alive at the same time would reset the first
// one's. Queued callbacks wait in nextEvents_ until a stepped frame reaches the engine's
// AfterEvents hook, which runs them in the order they were added.
EngineOptions ToEngineOptions(const HarnessOptions& o) {
  EngineOptions e;
  e.headless = true;
  e.width = o.width;
  e.height = o.height;
  e.fixedDt = o.fixedDt;
  return e;
}

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qb-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern itself becomes the path of the created folder.
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary data folder";
  return pattern;
}

// Runs before the engine member is built, so the engine starts on clean static state with the app's wiring.
const HarnessOptions& Prepare(const HarnessOptions& options) {
  ResetStaticStateForTests();
  qb::app::InstallWiring();
  return options;
}

}  // namespace

void UseServer(const std::string& base) {
  for (const AppSettings::Definition& setting : AppSettings::Definitions())
    if (setting.isBaseAddress) AppSettings::Set(setting.name, base);
}

// Members are built in declaration order, so options_, and with it Prepare, must stay declared
// before engine_.
Harness::Harness(HarnessOptions options) : options_(Prepare(options)), engine_(ToEngineOptions(options_)) {
  ownsDataDir_ = options_.dataDir.empty();
  dataDir_ = ownsDataDir_ ? MakeTempDir() : options_.dataDir;
  Resources::SetRoot(options_.resourcesRoot);
  DataFolder::SetPath(dataDir_);
  LaunchOptions& launch = LaunchOptions::Current();
  launch.engine = engine_.options();
  launch.device = options_.device;
  launch.platformGiven = true;
  launch.platform = options_.platform;
  launch.dataDir = dataDir_;
  Device::SetPlatformKind(options_.platform);
  // A test talks only to servers it starts itself: the defaults would reach a developer's running server.
  UseServer(kNoServer);
  if (options_.platform == PlatformKind::Android || options_.platform == PlatformKind::IPhonePlayer)
    Input::SetMouseIsFinger(true);
  if (!engine_.Init()) ADD_FAILURE() << "the headless engine did not start";
  hookId_ = engine_.AddHook(FrameHook::AfterEvents, [this] {
    // The queue is emptied before the callbacks run, so one that calls OnNextEvents queues for the
    // following frame and does not disturb this loop.
    auto pending = std::move(nextEvents_);
    nextEvents_.clear();
    for (auto& fn : pending) fn();
  });
}

Harness::~Harness() {
  // The hook captures this, so it is removed before the engine shuts down and the members go.
  engine_.RemoveHook(hookId_);
  engine_.Shutdown();
  ResetStaticStateForTests();
  if (ownsDataDir_) {
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the test binary.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void Harness::LoadScene(const std::string& name) {
  SceneManager::LoadScene(name);
  Step(1);
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_.RunFrame();
}

void Harness::OnNextEvents(std::function<void()> fn) { nextEvents_.push_back(std::move(fn)); }

}  // namespace qb::testing
