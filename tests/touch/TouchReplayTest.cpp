// TouchReplayTest.cpp -- every game played by touch from its replay file in tests/touch/replays/ (the file's
// header names the screen, the device class, the platform and the game): the round reaches its game over,
// two or more fingers were down at once on the way, and nothing is logged as an error. CTest runs each file
// as its own entry (touch_replay_SKU), so the longer rounds run side by side; QB_TOUCH_REPLAYS=1 runs them
// from the test binary itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/ControlSchemes.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/SceneManager.h"
#include "play/test1.h"
#include "support/Harness.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

constexpr int kMostFrames = 8000;  // the longest round (QDX) ends near frame 5400

const fs::path kReplays = fs::path(QB_SOURCE_DIR) / "tests/touch/replays";

std::vector<std::string> ReplayNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kReplays))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class TouchReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(TouchReplay, ReachesGameOverWithSeveralFingersDown) {
  if (!std::getenv("QB_TOUCH_REPLAYS")) GTEST_SKIP() << "CTest runs it as touch_replay_" << GetParam();
  std::unique_ptr<platform::InputReplay> replay = platform::InputReplay::Open((kReplays / (GetParam() + ".txt")).string());
  ASSERT_TRUE(replay);
  const platform::RecordingHeader header = replay->header();
  platform::PlatformKind kind = platform::PlatformKind::LinuxPlayer;
  ASSERT_TRUE(platform::Device::ParsePlatformKind(header.platform, kind)) << header.platform;
  testing::Harness h({.width = header.width, .height = header.height, .device = header.device, .platform = kind});
  ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  ProductConfiguration::EnableAllApps = true;
  const auto& games = dispatcher1::AllEnabledGames();
  for (size_t i = 0; i < games.size(); ++i)
    if (games[i]->appsku == header.play) dispatcher1::set_currentgameindex(static_cast<int>(i));
  Zelk2DGame* game = dispatcher1::currentgame();
  ASSERT_TRUE(game && game->appsku == header.play) << header.play;
  RecordProperty("scheme", ControlSchemes::GetName(game->CurrentControlSchemeNo()));

  platform::Log::Capture log;
  h.engine().ReplayInput(std::move(replay));
  platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
  h.LoadScene(test1::kSceneName);  // the replay's frame 1, as a --play run loads the scene in its first frame
  int frames = 1, mostFingers = 0;
  for (; frames < kMostFrames && game->GetNumGameOvers() == 0; ++frames) {
    h.Step();
    mostFingers = std::max(mostFingers, platform::Input::touchCount());
  }
  RecordProperty("game over at frame", frames);
  EXPECT_EQ(game->GetNumGameOvers(), 1) << "no game over in " << frames << " frames";
  EXPECT_EQ(game->GetNumGameStarts(), 1);
  EXPECT_GE(mostFingers, 2);
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Replays, TouchReplay, ::testing::ValuesIn(ReplayNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qb
