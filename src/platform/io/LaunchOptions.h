// LaunchOptions.h -- what the command line asked for this run, parsed once by main and read by start-up code
// (configure reads the device class, the library loader the library path, start-up the data folder).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/scene/Engine.h"

namespace qb::platform {

struct LaunchOptions {
  EngineOptions engine;     // --headless --frames --screenshot --gui-texts --size --fixed-dt --scene
                            // --controller-mappings
  std::string device = {};  // --device tv|pc|touch; empty: the device class comes from the configuration
  bool platformGiven = false;
  PlatformKind platform = PlatformKind::LinuxPlayer;  // --platform
  std::string dataDir = {};  // --data-dir; empty: the default data folder
  std::string libraryPath = {};  // --library; empty: next to the executable, then the library path
  std::string playSku = {};  // --play; empty: start in the start scene, else play that game at once
  std::vector<std::string> settings = {};  // --set Name=value, in the order given (see AppSettings.h)
  std::string recordPath = {};   // --record; empty: the run's input is not recorded
  std::string replayPath = {};   // --replay; empty: input comes from the devices
  std::string verifyRunPath = {};  // --verify-run: replay that run journal without a window, print what it came to
  std::optional<uint64_t> seed;  // --seed; none: Random picks the run seed
  bool help = false;        // --help

  static LaunchOptions& Current();  // this run's options; main fills it before start-up
};

// Parses arguments (without the program name) into out, starting from its current values. On a bad or
// unknown flag returns false with error set to a one-line message.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
std::string LaunchUsage();  // the --help text: the flags, then the settings

}  // namespace qb::platform
