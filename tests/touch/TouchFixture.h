// TouchFixture.h -- a headless touch phone (Android, 1080 × 1920 unless told otherwise) with the scripted
// game library and one current game, a game in progress, and helpers to make a layout, reach its controls
// and put fingers down in GUI coordinates. Shared by the touch controls' tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/ControlSchemes.h"
#include "bridge/dispatcher1.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"
#include "touch/UIButtonFactory.h"
#include "touch/uiButton.h"

namespace qb::testing {

class TouchFixture : public ::testing::Test {
 protected:
  void Boot(int w = 1080, int h = 1920, platform::PlatformKind kind = platform::PlatformKind::Android,
            const std::string& device = "touch") {
    harness.reset();  // the old engine's teardown resets static state: it must not run after the new start
    fake.reset();
    harness = std::make_unique<Harness>(HarnessOptions{.width = w, .height = h, .device = device, .platform = kind});
    fake = std::make_unique<FakeGameLibrary>();
    game = std::make_shared<Zelk2DGame>(0);
    game->appsku = "touchy";
    game->resolutions = {{160, 200}};
    dispatcher1::UseGamesForTests({game});
    dispatcher1::set_currentgameindex(0);
    STATE::running = STATE::playing = true;
  }
  void SetUp() override { Boot(); }
  void TearDown() override {
    harness.reset();
    fake.reset();
  }

  // The layout of the named scheme, started: one frame runs, so every control has had its first frame.
  void Make(const std::string& scheme) {
    UIButtonFactory::MakeControlSchemeNo(ControlSchemes::FindControlScheme(scheme));
    h().Step();
    STATE::hardkeys = 0;
  }
  template <class T>
  std::vector<T*> All() const {
    return STATE::CurrentUIButtons ? STATE::CurrentUIButtons->GetComponents<T>() : std::vector<T*>{};
  }
  template <class T>
  T* One() const {
    auto all = All<T>();
    return all.empty() ? nullptr : all[0];
  }
  // The play button of a hard key (OK and MENU are not play buttons).
  uiButton* Button(int hardkey) const {
    for (uiButton* b : All<uiButton>())
      if (b->bit() == hardkey && !b->ReverseSensePlayingFlag) return b;
    return nullptr;
  }
  uiButton* Labelled(const std::string& txt) const {
    for (uiButton* b : All<uiButton>())
      if (b->txt == txt) return b;
    return nullptr;
  }

  // Fingers in GUI coordinates; each call queues into the next frame, and the Step helpers run it.
  void Down(int finger, platform::Vector2 gui) { TouchBegin(h(), finger, GuiToPointer(gui)); }
  void Move(int finger, platform::Vector2 gui) { TouchMove(h(), finger, GuiToPointer(gui)); }
  void Up(int finger, platform::Vector2 gui) { TouchEnd(h(), finger, GuiToPointer(gui)); }
  // One frame; the hard keys the controls set in it (and clears them, as a game step would).
  int StepKeys() {
    STATE::hardkeys = 0;
    h().Step();
    const int keys = STATE::hardkeys;
    STATE::hardkeys = 0;
    return keys;
  }

  Harness& h() { return *harness; }
  std::unique_ptr<Harness> harness;
  std::unique_ptr<FakeGameLibrary> fake;
  std::shared_ptr<Zelk2DGame> game;
};

}  // namespace qb::testing
