// RecordedRun.h -- --replay, --record and --seed at start-up: a replay's header settles how the run starts
// before anything reads the launch options, and a recording's header says how this run started. Used by main.
#pragma once

#include <memory>

#include "platform/input/InputRecording.h"
#include "platform/io/LaunchOptions.h"
#include "platform/scene/Engine.h"

namespace qb::app {

// Reads --replay's file (none: null) and applies its header to options: screen size, device class,
// platform, seed, first scene and --play. Logs and returns null when the file or its header is unreadable.
std::unique_ptr<platform::InputReplay> OpenReplay(platform::LaunchOptions& options);

// Once the engine runs: hands it the replay, and starts --record's file with this run's header.
void StartRecordedInput(platform::Engine& engine, const platform::LaunchOptions& options,
                        std::unique_ptr<platform::InputReplay> replay);

}  // namespace qb::app
