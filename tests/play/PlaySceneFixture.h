// PlaySceneFixture.h -- a headless engine with the scripted game library and one game record, ready to load
// the play scene; shared by the play scene's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "bridge/dispatcher1.h"
#include "platform/scene/SceneManager.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "platform/input/KeyCode.h"
#include "support/FakeGameLibrary.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb::testing {

// An Android phone held upright and on its side: touch controls, side buttons in landscape.
inline const HarnessOptions kPhonePortrait = {.width = 1080, .height = 1920, .device = "touch",
                                              .platform = platform::PlatformKind::Android};
inline const HarnessOptions kPhoneLandscape = {.width = 1920, .height = 1080, .device = "touch",
                                               .platform = platform::PlatformKind::Android};

class PlaySceneFixture : public ::testing::Test {
 protected:
  // A new engine (static state reset first), then the fake library and a game of w × h at rate fps.
  void Boot(HarnessOptions options, int w = 160, int h = 200, const std::string& sku = "glim", int fps = 30) {
    harness.reset();  // the old engine's teardown resets static state: it must not run after the new one's start
    fake.reset();
    harness = std::make_unique<Harness>(options);
    fake = std::make_unique<FakeGameLibrary>();
    game = std::make_shared<Zelk2DGame>(3);
    game->appname = "Game " + sku;
    game->appsku = sku;
    game->resolutions = {{static_cast<float>(w), static_cast<float>(h)}};
    game->set_fps(fps);
    dispatcher1::UseGamesForTests({game});
    dispatcher1::set_currentgameindex(0);
    platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
    platform::SceneRegistry::Register("elsewhere", [] {});
  }
  void Play() { harness->LoadScene(test1::kSceneName); }
  test1* play() const { return STATE::currentTest1; }
  // The pause menu over the running game, two frames on (the frame it opens in, and its first pass).
  void Pause() {
    play()->PauseTheGame(false);
    h().Step(2);
  }
  bool Tap(std::string_view text) { return TapButtonAndLook(h(), text); }
  void Key(platform::KeyCode key) { TapKeyAndLook(h(), int(key)); }
  Harness& h() { return *harness; }

  void TearDown() override {
    harness.reset();  // the scene ends while the fake still records
    fake.reset();
  }

  std::unique_ptr<Harness> harness;
  std::unique_ptr<FakeGameLibrary> fake;
  std::shared_ptr<Zelk2DGame> game;
};

}  // namespace qb::testing
