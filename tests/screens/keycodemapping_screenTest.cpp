// keycodemapping_screenTest.cpp -- the remapping screen: waiting for a key and what cancels the wait, SAVE and
// CANCEL and where they lead, a key that another play key already has, and the screen's layout.
#include <gtest/gtest.h>

#include "input/keycodemapping.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "screens/Escape.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;
using platform::KeyName;

// Drives the key remapping scene in a harness of its own and reads the result from its state, its
// buttons and the stored preferences. A tap on a key's button sets ActiveButton, the next key
// press fills that slot in the state, and SAVE writes the state to the preferences. Until then the
// stored keys stay as they were, which is what CANCEL relies on. The key buttons are captioned
// with the name of their current key, so the tests find them by the default keys and, after a
// change, by the new one.
class KeyCodeMappingScreen : public ::testing::Test {
 protected:
  KeyCodeMappingScreen() {
    platform::SceneRegistry::Register(keycodemapping::kSceneName, keycodemapping::BuildScene);
    platform::SceneRegistry::Register("options", [] {});
    Escape::SetDestination("options");  // as the options screen leaves it
    h.LoadScene(keycodemapping::kSceneName);
    h.Step(1);
  }
  bool Tap(std::string_view text) { return testing::TapButtonAndLook(h, text); }
  void Key(KeyCode key) { testing::TapKeyAndLook(h, int(key)); }
  testing::Harness h;
};

TEST_F(KeyCodeMappingScreen, AKeyButtonWaitsForTheNextKeyAndTakesIt) {
  EXPECT_TRUE(testing::FindLabel(h, "Click a button below to change key mappings"));
  ASSERT_TRUE(Tap(KeyName(int(KeyCode::LeftControl))));  // Fire1's button
  // ActiveButton holds the number of the waiting slot: 5 for Fire1, 1 for Left, and 0 when nothing
  // waits.
  EXPECT_EQ(keycodemapping::state().ActiveButton, 5);
  EXPECT_TRUE(testing::FindLabel(h, "Tap a new key to change mapping"));
  EXPECT_FALSE(testing::FindButton(h, "SAVE"));
  // The waiting button keeps its old key's name as caption and turns green, while the others stay
  // grey.
  const auto fire1 = testing::FindButton(h, KeyName(int(KeyCode::LeftControl)));
  EXPECT_EQ(fire1->tint, (platform::Color{0, 1, 0, 1}));
  EXPECT_EQ(testing::FindButton(h, KeyName(int(KeyCode::Space)))->tint, (platform::Color{0.4f, 0.4f, 0.4f, 1}));
  Key(KeyCode::F);
  EXPECT_EQ(keycodemapping::state().ActiveButton, 0);
  EXPECT_EQ(keycodemapping::state().kcFire1, int(KeyCode::F));
  EXPECT_TRUE(testing::FindButton(h, KeyName(int(KeyCode::F))));
  EXPECT_FALSE(platform::Prefs::HasKey("kcFire1"));  // not stored before SAVE
}

TEST_F(KeyCodeMappingScreen, ASecondTapEscapeAndAMouseClickNeverChangeTheKey) {
  ASSERT_TRUE(Tap(KeyName(int(KeyCode::LeftArrow))));
  ASSERT_TRUE(Tap(KeyName(int(KeyCode::LeftArrow))));  // the second tap cancels
  EXPECT_EQ(keycodemapping::state().ActiveButton, 0);

  ASSERT_TRUE(Tap(KeyName(int(KeyCode::LeftArrow))));
  Key(KeyCode::Escape);  // gives up the wait; Escape itself is never a play key
  EXPECT_EQ(keycodemapping::state().ActiveButton, 0);
  EXPECT_EQ(keycodemapping::state().kcLeft, int(KeyCode::LeftArrow));
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), keycodemapping::kSceneName);

  ASSERT_TRUE(Tap(KeyName(int(KeyCode::LeftArrow))));
  testing::ClickAtGui(h, {640, 40});  // a click on nothing
  // Unlike the second tap and Escape, a click on empty space leaves the wait running: slot 1 is
  // still active.
  EXPECT_EQ(keycodemapping::state().ActiveButton, 1);
  EXPECT_EQ(keycodemapping::state().kcLeft, int(KeyCode::LeftArrow));
}

TEST_F(KeyCodeMappingScreen, AKeyAnotherPlayKeyHasIsTakenAndBothAnswerToIt) {
  ASSERT_TRUE(Tap(KeyName(int(KeyCode::Space))));  // Fire2
  Key(KeyCode::LeftControl);                     // Fire1's key
  // Fire2 takes the key and Fire1 does not lose it or swap. SAVE then stores the duplicate for
  // both.
  EXPECT_EQ(keycodemapping::state().kcFire2, int(KeyCode::LeftControl));
  EXPECT_EQ(keycodemapping::state().kcFire1, int(KeyCode::LeftControl));
  ASSERT_TRUE(Tap("SAVE"));
  EXPECT_EQ(platform::Prefs::GetInt("kcFire2", 0), int(KeyCode::LeftControl));
  EXPECT_EQ(platform::Prefs::GetInt("kcFire1", 0), int(KeyCode::LeftControl));
}

TEST_F(KeyCodeMappingScreen, SaveStoresAndCancelDropsAndBothReturnToTheBackDestination) {
  ASSERT_TRUE(Tap(KeyName(int(KeyCode::UpArrow))));
  Key(KeyCode::W);
  ASSERT_TRUE(Tap("SAVE"));
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "options");
  EXPECT_EQ(platform::Prefs::GetInt("kcUp", 0), int(KeyCode::W));

  h.LoadScene(keycodemapping::kSceneName);
  h.Step(1);
  EXPECT_TRUE(testing::FindButton(h, KeyName(int(KeyCode::W))));  // the screen opens on the stored keys
  ASSERT_TRUE(Tap(KeyName(int(KeyCode::W))));
  ASSERT_TRUE(Tap("CANCEL"));  // while a key waits: only the wait ends
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), keycodemapping::kSceneName);
  EXPECT_EQ(keycodemapping::state().ActiveButton, 0);
  ASSERT_TRUE(Tap("CYCLE THROUGH\nDEFAULT PRESETS"));
  // The preset replaces W in the state only. CANCEL then drops it, so the stored key is still W.
  EXPECT_EQ(keycodemapping::state().kcUp, int(KeyCode::UpArrow));
  ASSERT_TRUE(Tap("CANCEL"));
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "options");
  EXPECT_EQ(platform::Prefs::GetInt("kcUp", 0), int(KeyCode::W));

  h.LoadScene(keycodemapping::kSceneName);
  h.Step(1);
  Key(KeyCode::Escape);  // with no key waiting, Escape goes back as CANCEL does
  // The scene change asked for by Escape is given one more frame to happen.
  h.Step(1);
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "options");
}

TEST_F(KeyCodeMappingScreen, TheSixButtonsSitWhereTheirPlayKeysPointAndNameThemselves) {
  const auto left = testing::FindButton(h, KeyName(int(KeyCode::LeftArrow)));
  const auto right = testing::FindButton(h, KeyName(int(KeyCode::RightArrow)));
  const auto up = testing::FindButton(h, KeyName(int(KeyCode::UpArrow)));
  const auto down = testing::FindButton(h, KeyName(int(KeyCode::DownArrow)));
  // The four lookups may come back empty, so this must hold before they are dereferenced below.
  ASSERT_TRUE(left && right && up && down);
  // On the 1280 by 720 screen the Left button's centre is at 256, 504 and its width is 216. The
  // width follows the screen's height, not its width.
  EXPECT_FLOAT_EQ(left->rect.x + left->rect.width / 2, 0.2f * 1280);
  EXPECT_FLOAT_EQ(left->rect.y + left->rect.height / 2, 0.7f * 720);
  EXPECT_FLOAT_EQ(left->rect.width, 0.3f * 720);
  // The other places are checked only by order: Left, Up, Right across, and Up above Left above
  // Down.
  EXPECT_LT(left->rect.x, up->rect.x);
  EXPECT_LT(up->rect.x, right->rect.x);
  EXPECT_LT(up->rect.y, left->rect.y);
  EXPECT_GT(down->rect.y, left->rect.y);
  for (const char* caption : {"Left", "Right", "Up", "Down", "Fire1", "Fire2"})
    EXPECT_TRUE(testing::FindLabel(h, caption)) << caption;
}

}  // namespace
}  // namespace qb
