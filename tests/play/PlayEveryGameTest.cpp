// PlayEveryGameTest.cpp -- every game the real library offers is played in the play scene with the keyboard:
// it starts, a game begins, nothing is logged as an error, qdx shows its text screen, and the data block is
// saved when play ends. With QB_PLAY_SHOTS set to a folder, a screenshot of each game is written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/SceneManager.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "presentation/TextModeSurface.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;

// Every game of the library, the held-back and late-revealed ones too.
const dispatcher1::GameList& AllGames() {
  ProductConfiguration::EnableAllApps = true;
  return dispatcher1::AllEnabledGames();
}

std::vector<std::string> LibrarySkus() {
  testing::Harness h;
  if (!platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) return {};
  std::vector<std::string> skus;
  for (const auto& game : AllGames()) skus.push_back(game->appsku);
  return skus;
}

class PlayEveryGame : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayEveryGame, StartsWithTheKeyboardAndSavesItsBlock) {
  const std::string sku = GetParam();
  testing::Harness h;
  ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  const auto& games = AllGames();
  int index = -1;
  for (size_t i = 0; i < games.size(); ++i)
    if (games[i]->appsku == sku) index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  dispatcher1::set_currentgameindex(index);
  platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
  platform::SceneRegistry::Register("elsewhere", [] {});

  platform::Log::Capture log;
  h.LoadScene(test1::kSceneName);
  h.Step(30);
  bool played = false;
  // Fire, Space and Return between short waits: each game starts on one of them.
  for (int attempt = 0; attempt < 6 && !played; ++attempt) {
    const KeyCode key = attempt % 3 == 0 ? KeyCode::LeftControl : attempt % 3 == 1 ? KeyCode::Space : KeyCode::Return;
    testing::KeyDown(h, int(key));
    if (key == KeyCode::Space) testing::TypeText(h, " ");
    if (key == KeyCode::Return) testing::TypeText(h, "\r");
    for (int i = 0; i < 8; ++i, h.Step(1)) played = played || STATE::playing;
    testing::KeyUp(h, int(key));
    for (int i = 0; i < 20; ++i, h.Step(1)) played = played || STATE::playing;
  }
  EXPECT_TRUE(played) << sku << " never reported a game in progress";
  for (KeyCode key : {KeyCode::LeftArrow, KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::DownArrow}) {
    testing::KeyDown(h, int(key));
    h.Step(15);
    testing::KeyUp(h, int(key));
  }
  h.Step(1);
  if (dispatcher1::currentgame()->usesTextMode()) {
    EXPECT_NE(TextModeSurface::Live(), nullptr);
  }
  if (const char* dir = std::getenv("QB_PLAY_SHOTS")) h.Screenshot(std::string(dir) + "/" + sku + "_playing.png");

  h.LoadScene("elsewhere");
  const std::string block = h.dataDir() + "/appprefs_datablock_" + sku + ".txt";
  EXPECT_TRUE(std::filesystem::exists(block));
  // A first start finds no data block file yet: that is no error, and neither is anything else of the run.
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(RealLibrary, PlayEveryGame, ::testing::ValuesIn(LibrarySkus()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qb
