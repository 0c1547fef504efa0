// optionsTest.cpp -- the options screen's buttons and keys on a desktop and a phone, the debug extras, and where
// back leads from options, credits and the remapping screen.
#include <gtest/gtest.h>

#include "audio/AUDIO.h"
#include "input/configure.h"
#include "persistence/SETTINGS.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "play/STATE.h"
#include "screens/credits.h"
#include "screens/ScreensFixture.h"
#include "screens/options.h"
#include "support/GuiQuery.h"
#include "ui/BuildDate.h"
#include "ui/ColorSchemes.h"

namespace qb {
namespace {

using platform::KeyCode;
using testing::HarnessOptions;

// Opens the options screen in the harness, works it by button text and by key, and checks the
// effect in the settings, the stored preferences and the current scene. Buttons are found by the
// text they show, so a label such as the volume's is itself part of the check. Settings are
// changed through SETTINGS, and a frame must be drawn afterwards before a button with the new text
// can be tapped.
class Options : public testing::ScreensFixture {
 protected:
  bool Tap(std::string_view text) { return ScreensFixture::Tap(text, 2); }  // the press, then the scene it asked for
};

TEST_F(Options, OptionsOnADesktopOffersTheKeyboardAndOnAPhoneTheButtonsBelowMoveUp) {
  OpenScene(options::kSceneName);
  const auto keyboard = testing::FindButton(h(), "KEYBOARD");
  ASSERT_TRUE(keyboard);
  // Read before the second OpenScene, while the desktop layout is the one on screen.
  const float desktopCredits = testing::FindButton(h(), "CREDITS")->rect.y;
  EXPECT_TRUE(testing::FindLabel(h(), BuildDate::LabelText()));

  OpenScene(options::kSceneName, {.width = 1080, .height = 1920, .device = "touch", .platform = platform::PlatformKind::Android});
  EXPECT_FALSE(testing::FindButton(h(), "KEYBOARD"));
  const auto audio = testing::FindButton(h(), "AUDIO: " + std::string(ToString(AudioVolumeLevel::MEDIUM)));
  const auto credits = testing::FindButton(h(), "CREDITS");
  ASSERT_TRUE(audio && credits);
  // With a button 100 high the two tops lie 120 apart; a gap left for the keyboard row would make
  // it 240.
  EXPECT_NEAR(credits->rect.y - audio->rect.y, 1.2f * audio->rect.height, 0.5f);  // one step, not two
  EXPECT_GT(desktopCredits, 0);
}

TEST_F(Options, TheVolumeStepsAndTheBackgroundCyclesBackAfterFivePressesOfB) {
  OpenScene(options::kSceneName);
  SETTINGS::SetVolumeLevel(3);
  // The tap below looks for the text HIGH, which appears only once a frame has been drawn with the
  // new level.
  h().Step(1);
  ASSERT_TRUE(Tap("AUDIO: HIGH"));
  EXPECT_EQ(SETTINGS::VolumeLevel(), 0);
  const int start = SETTINGS::BGColorNo();
  Key(KeyCode::B);
  // The test counts from whatever colour is set. From 4, one press gives 0.
  EXPECT_EQ(SETTINGS::BGColorNo(), (start + 1) % 5);
  EXPECT_EQ(platform::Camera::main()->backgroundColor, ColorSchemes::GetBG());  // shown at once
  // Four more presses make five, a full round.
  for (int i = 0; i < 4; ++i) Key(KeyCode::B);
  EXPECT_EQ(SETTINGS::BGColorNo(), start);
  ASSERT_TRUE(Tap("BG COLOR"));
  EXPECT_EQ(SETTINGS::BGColorNo(), (start + 1) % 5);
}

TEST_F(Options, TheDemoButtonAndDSwitchBetweenTheBestRunsAndRandomPressesAndItIsKept) {
  OpenScene(options::kSceneName);
  ASSERT_TRUE(Tap("DEMO: MY BEST"));
  EXPECT_TRUE(SETTINGS::RandomDemoAlways());
  EXPECT_TRUE(testing::FindButton(h(), "DEMO: RANDOM"));
  // The flag in memory is not enough: the choice must also have reached the preferences, where it
  // is stored as 1.
  EXPECT_EQ(platform::Prefs::GetInt(SETTINGS::s_RandomDemoKey, 0), 1);
  Key(KeyCode::D);
  EXPECT_FALSE(SETTINGS::RandomDemoAlways());
}

// Each way out is tried by key and by button where both exist, and the C and K keys open the same
// scenes as the CREDITS and KEYBOARD buttons. On the remapping screen both CANCEL and SAVE lead
// back.
TEST_F(Options, BackLeadsFromOptionsToTheMenuFromCreditsAndTheKeyboardToOptions) {
  OpenScene(options::kSceneName);
  Key(KeyCode::C);
  EXPECT_EQ(Scene(), credits::kSceneName);
  Key(KeyCode::Escape);
  h().Step(1);
  EXPECT_EQ(Scene(), options::kSceneName);
  ASSERT_TRUE(Tap("CREDITS"));
  ASSERT_TRUE(Tap("BACK"));
  EXPECT_EQ(Scene(), options::kSceneName);
  Key(KeyCode::K);
  h().Step(1);
  EXPECT_EQ(Scene(), "keycodemapping");
  ASSERT_TRUE(Tap("CANCEL"));
  EXPECT_EQ(Scene(), options::kSceneName);
  ASSERT_TRUE(Tap("KEYBOARD"));
  ASSERT_TRUE(Tap("SAVE"));
  EXPECT_EQ(Scene(), options::kSceneName);
  Key(KeyCode::Escape);
  h().Step(1);
  EXPECT_EQ(Scene(), "mainmenu");
}

TEST_F(Options, DebugModeAddsTheTVSwitchTheDeveloperScenesAndTheBlink) {
  OpenScene(options::kSceneName, {.fixedDt = 0.25f});
  EXPECT_FALSE(testing::FindButton(h(), "TV"));
  // Set while the screen is open: the extras appear with the next frame, without loading the scene
  // again.
  STATE::DebugModeEnabled = true;
  int blinks = 0;
  // Four frames of 0.25 s make one second, and the label shows in two of them.
  for (int i = 0; i < 4; ++i) {
    h().Step(1);
    blinks += testing::FindLabel(h(), "Expert Mode Enabled") ? 1 : 0;
  }
  EXPECT_EQ(blinks, 2);  // half of every second
  for (const char* button : {"TEST P.S.", "TEST P.S.2", "SOUND AUDIT"}) EXPECT_TRUE(testing::FindButton(h(), button));
  ASSERT_TRUE(testing::FindButton(h(), "TV"));
  EXPECT_FALSE(configure::Instance()->TV);
  ASSERT_TRUE(Tap("TV"));
  EXPECT_TRUE(configure::Instance()->TV);
  // The button turns cyan to show that TV mode is on.
  EXPECT_EQ(testing::FindButton(h(), "TV")->tint, (platform::Color{0, 1, 1, 1}));
  // Switching TV mode here changes only the running configuration; nothing is stored under this
  // key.
  EXPECT_FALSE(platform::Prefs::HasKey("zelkconfig"));
}

}  // namespace
}  // namespace qb
