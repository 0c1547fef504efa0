// ScreensFixture.h -- a headless app for the screens' tests: the app's scenes registered, and either the real
// game library or the scripted fake with a catalogue of named games. Log lines are captured, not printed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/RegisterScenes.h"
#include "audio/AUDIO.h"
#include "audio/AudioSourceComponent.h"
#include "bridge/dispatcher1.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/SceneManager.h"
#include "platform/input/KeyCode.h"
#include "support/FakeGameLibrary.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb::testing {

// Every button press plays the accept beep: silence the pooled beeps before a press, then ask whether one sounds
// (a headless run pumps no mixer, so a started beep sounds until it is stopped).
inline void SilenceAcceptBeeps() {
  for (AudioSourceComponent* beep : AUDIO::Get("ackbeep")) beep->source().Stop();
}
inline bool AcceptBeepSounds() {
  for (AudioSourceComponent* beep : AUDIO::Get("ackbeep"))
    if (beep->source().isPlaying()) return true;
  return false;
}

class ScreensFixture : public ::testing::Test {
 protected:
  // A new engine (static state reset first) with the app's scenes.
  void Boot(HarnessOptions options = {}) {
    harness.reset();  // the old engine's teardown resets static state: it must not run after the new one's start
    fake.reset();
    harness = std::make_unique<Harness>(options);
    app::RegisterScenes();
  }
  // Boot, then open this scene and step one frame into it.
  void OpenScene(const std::string& scene, HarnessOptions options = {}) {
    Boot(options);
    h().LoadScene(scene);
    h().Step(1);
  }
  void UseRealLibrary() {
    ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  }
  // The scripted library, and a catalogue of records with these names (SKU = name in lower case, one
  // 160 × 200 resolution), enabled in this order.
  void UseFakeGames(const std::vector<std::string>& names) {
    fake = std::make_unique<FakeGameLibrary>();
    dispatcher1::GameList games;
    for (size_t i = 0; i < names.size(); ++i) {
      auto game = std::make_shared<Zelk2DGame>(static_cast<int>(i));
      game->appname = names[i];
      for (char c : names[i]) game->appsku += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      game->resolutions = {{160, 200}};
      games.push_back(game);
    }
    dispatcher1::UseGamesForTests(games);
  }
  // Steps frames until the scene is active, at most maxFrames; true when it got there.
  bool StepUntilScene(const std::string& name, int maxFrames = 10) {
    for (int i = 0; i < maxFrames && platform::SceneManager::ActiveSceneName() != name; ++i) h().Step(1);
    return platform::SceneManager::ActiveSceneName() == name;
  }
  static const std::string& Scene() { return platform::SceneManager::ActiveSceneName(); }
  Harness& h() { return *harness; }
  bool Tap(std::string_view text, int frames = 1) { return TapButtonAndLook(h(), text, frames); }
  void Key(platform::KeyCode key) { TapKeyAndLook(h(), int(key)); }

  void TearDown() override {
    harness.reset();  // the scene ends while the fake still records
    fake.reset();
  }

  platform::Log::Capture log;
  std::unique_ptr<Harness> harness;
  std::unique_ptr<FakeGameLibrary> fake;
};

}  // namespace qb::testing
