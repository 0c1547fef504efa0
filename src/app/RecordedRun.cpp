// RecordedRun.cpp -- between the launch options and a recording's header, both ways.
#include "app/RecordedRun.h"

#include "input/configure.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/io/Log.h"
#include "platform/scene/Random.h"

namespace qb::app {
namespace {

using namespace qb::platform;

// Moves the settings that shape a run between LaunchOptions and a recording's header. OpenReplay
// copies a replay's header into the options and must run before they are used; StartRecordedInput
// later hands the replay to the engine and writes a new header from the running state. TV is
// tested before PC here, so a device that counts as both is recorded as "tv".
const char* DeviceClassName(const configure::DeviceClass& c) { return c.TV ? "tv" : c.PC ? "pc" : "touch"; }

// The header's settings override the command line's, so the replay starts as the recorded run did.
void ApplyHeader(const RecordingHeader& header, LaunchOptions& options) {
  // Collects what was taken over for a single log line, such as "size 1280x720, device tv, seed
  // 7".
  std::string applied;
  auto note = [&applied](const std::string& what) { applied += (applied.empty() ? "" : ", ") + what; };
  // Each field is optional: an unset one leaves the command line's value alone. Width stands for
  // the pair, so height is taken along without a test of its own.
  if (header.width > 0) {
    options.engine.width = header.width;
    options.engine.height = header.height;
    note("size " + std::to_string(header.width) + "x" + std::to_string(header.height));
  }
  if (!header.device.empty()) {
    options.device = header.device;
    note("device " + header.device);
  }
  // A platform name that does not parse is passed over, and platformGiven is then left as it was.
  if (!header.platform.empty() && Device::ParsePlatformKind(header.platform, options.platform)) {
    options.platformGiven = true;
    note("platform " + header.platform);
  }
  // Tests whether a seed is present, not its value, so a recorded seed of 0 is applied too.
  if (header.seed) {
    options.seed = header.seed;
    note("seed " + std::to_string(*header.seed));
  }
  if (!header.scene.empty()) {
    options.engine.startScene = header.scene;
    note("scene " + header.scene);
  }
  if (!header.play.empty()) {
    options.playSku = header.play;
    note("play " + header.play);
  }
  if (!applied.empty()) Log::Info("REPLAY: starting as recorded: " + applied);
}

}  // namespace

std::unique_ptr<InputReplay> OpenReplay(LaunchOptions& options) {
  if (options.replayPath.empty()) return nullptr;
  std::unique_ptr<InputReplay> replay = InputReplay::Open(options.replayPath);
  if (replay) ApplyHeader(replay->header(), options);
  return replay;
}

void StartRecordedInput(Engine& engine, const LaunchOptions& options, std::unique_ptr<InputReplay> replay) {
  // Ownership passes to the engine. A replay and a recording can both be active, as this does not
  // return.
  if (replay) engine.ReplayInput(std::move(replay));
  if (options.recordPath.empty()) return;
  RecordingHeader header;
  // Size, device, platform and seed come from the running app rather than from options, so the
  // header also holds what was settled without a flag.
  header.width = Screen::width();
  header.height = Screen::height();
  header.device = DeviceClassName(configure::Decide());
  header.platform = Device::PlatformKindFlag(Device::platformKind());
  header.seed = Random::runSeed();
  // When a replay is being recorded again, OpenReplay has already put its scene and game into
  // options, so they carry over.
  header.scene = options.engine.startScene;
  header.play = options.playSku;
  engine.RecordInput(InputRecorder::Create(options.recordPath, header));
}

}  // namespace qb::app
