// OptionsAndCreditsTest.cpp -- the options screen's buttons and keys on a desktop and a phone, the debug extras,
// where back leads from options, credits and the remapping screen, and the credits' text and paging.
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

class OptionsAndCredits : public testing::ScreensFixture {
 protected:
  void Open(const std::string& scene, HarnessOptions options = {}) {
    Boot(options);
    h().LoadScene(scene);
    h().Step(1);
  }
  bool Tap(std::string_view text) { return ScreensFixture::Tap(text, 2); }  // the press, then the scene it asked for
};

// ---- Options ----

TEST_F(OptionsAndCredits, OptionsOnADesktopOffersTheKeyboardAndOnAPhoneTheButtonsBelowMoveUp) {
  Open(options::kSceneName);
  const auto keyboard = testing::FindButton(h(), "KEYBOARD");
  ASSERT_TRUE(keyboard);
  const float desktopCredits = testing::FindButton(h(), "CREDITS")->rect.y;
  EXPECT_TRUE(testing::FindLabel(h(), BuildDate::LabelText()));

  Open(options::kSceneName, {.width = 1080, .height = 1920, .device = "touch", .platform = platform::PlatformKind::Android});
  EXPECT_FALSE(testing::FindButton(h(), "KEYBOARD"));
  const auto audio = testing::FindButton(h(), "AUDIO: " + std::string(ToString(AudioVolumeLevel::MEDIUM)));
  const auto credits = testing::FindButton(h(), "CREDITS");
  ASSERT_TRUE(audio && credits);
  EXPECT_NEAR(credits->rect.y - audio->rect.y, 1.2f * audio->rect.height, 0.5f);  // one step, not two
  EXPECT_GT(desktopCredits, 0);
}

TEST_F(OptionsAndCredits, TheVolumeStepsAndTheBackgroundCyclesBackAfterFivePressesOfB) {
  Open(options::kSceneName);
  SETTINGS::SetVolumeLevel(3);
  h().Step(1);
  ASSERT_TRUE(Tap("AUDIO: HIGH"));
  EXPECT_EQ(SETTINGS::VolumeLevel(), 0);
  const int start = SETTINGS::BGColorNo();
  Key(KeyCode::B);
  EXPECT_EQ(SETTINGS::BGColorNo(), (start + 1) % 5);
  EXPECT_EQ(platform::Camera::main()->backgroundColor, ColorSchemes::GetBG());  // shown at once
  for (int i = 0; i < 4; ++i) Key(KeyCode::B);
  EXPECT_EQ(SETTINGS::BGColorNo(), start);
  ASSERT_TRUE(Tap("BG COLOR"));
  EXPECT_EQ(SETTINGS::BGColorNo(), (start + 1) % 5);
}

TEST_F(OptionsAndCredits, BackLeadsFromOptionsToTheMenuFromCreditsAndTheKeyboardToOptions) {
  Open(options::kSceneName);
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

TEST_F(OptionsAndCredits, DebugModeAddsTheTVSwitchTheDeveloperScenesAndTheBlink) {
  Open(options::kSceneName, {.fixedDt = 0.25f});
  EXPECT_FALSE(testing::FindButton(h(), "TV"));
  STATE::DebugModeEnabled = true;
  int blinks = 0;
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
  EXPECT_EQ(testing::FindButton(h(), "TV")->tint, (platform::Color{0, 1, 1, 1}));
  EXPECT_FALSE(platform::Prefs::HasKey("zelkconfig"));
}

// ---- Credits ----

TEST_F(OptionsAndCredits, CreditsPageThroughTheResourceTextAndAlwaysOpenOnPageOne) {
  Open(credits::kSceneName);
  const auto pages = credits::SplitPages(credits::CreditsText());
  ASSERT_EQ(pages.size(), 3u);  // the app's own text
  EXPECT_TRUE(testing::FindLabel(h(), "Page 1/3"));
  EXPECT_TRUE(testing::FindLabel(h(), pages[0]));
  EXPECT_FALSE(testing::FindButton(h(), "PREV"));
  ASSERT_TRUE(Tap("NEXT"));
  ASSERT_TRUE(Tap("NEXT"));
  EXPECT_TRUE(testing::FindLabel(h(), "Page 3/3"));
  EXPECT_TRUE(testing::FindLabel(h(), pages[2]));
  EXPECT_FALSE(testing::FindButton(h(), "NEXT"));
  ASSERT_TRUE(Tap("PREV"));
  EXPECT_TRUE(testing::FindLabel(h(), "Page 2/3"));
  const std::pair<KeyCode, const char*> keys[] = {{KeyCode::RightArrow, "Page 3/3"}, {KeyCode::RightArrow, "Page 3/3"},
                                                  {KeyCode::PageUp, "Page 2/3"},     {KeyCode::LeftArrow, "Page 1/3"},
                                                  {KeyCode::LeftArrow, "Page 1/3"},  {KeyCode::PageDown, "Page 2/3"}};
  for (auto [key, page] : keys) {
    testing::TapKey(h(), int(key));
    EXPECT_TRUE(testing::FindLabel(h(), page)) << "after key " << int(key);
  }
  h().LoadScene(credits::kSceneName);
  h().Step(1);
  EXPECT_TRUE(testing::FindLabel(h(), "Page 1/3"));
}

TEST_F(OptionsAndCredits, AStoredTextWinsAShortOneFallsBackAndOneWithoutSeparatorsIsASinglePage) {
  struct Case {
    const char* stored;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {"Only one page here", {"Only one page here"}},
      {"short", credits::SplitPages(credits::BuiltInText())},
      {"first page///", {"first page", ""}},
      {"a long enough first//////third", {"a long enough first", "", "third"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Open(credits::kSceneName);
    platform::Prefs::SetString(SETTINGS::s_CreditsKey, c.stored);
    h().LoadScene(credits::kSceneName);
    h().Step(1);
    EXPECT_EQ(credits::SplitPages(credits::CreditsText()), c.pages);
    EXPECT_EQ(testing::GuiShows(h(), "Page "), c.pages.size() > 1);
    if (c.pages.size() == 1) {
      EXPECT_FALSE(testing::FindButton(h(), "NEXT"));
    }
  }
  EXPECT_GE(credits::SplitPages(credits::BuiltInText()).size(), 2u);
}

}  // namespace
}  // namespace qb
