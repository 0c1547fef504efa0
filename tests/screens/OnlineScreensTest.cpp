// OnlineScreensTest.cpp -- the screens' online calls against a scripted server on 127.0.0.1: the messages of
// the day in the main menu's title band (hidden 8 seconds after each change), a new remote configuration
// rebuilding the list, the launch report once per run, the social links' settings, the promotion between
// the game options and play, and the credits the options screen fetches for the credits screen.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "online/OnlineFixture.h"
#include "online/PromoModule.h"
#include "platform/device/Device.h"
#include "platform/input/KeyCode.h"
#include "platform/io/AppSettings.h"
#include "screens/mainmenu.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using testing::ScriptedServer;

class OnlineScreens : public testing::ScreensFixture {
 protected:
  void SetUp() override {
    Boot({.width = 640, .height = 480});
    UseFakeGames({"Alpha", "Brov", "Gamma"});
    testing::UseServer(server.Base());
    server.AnswerText("/logevent", "stored\n");
  }
  // Steps whole seconds of game time (60 frames each), letting the network answer meanwhile.
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h().Step();
      if (platform::Http::PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool TitleShows(const std::string& text) {
    const auto label = testing::FindLabel(h(), text);
    return label && label->rect.y < mainmenu::instance()->r_title.yMax();
  }
  ScriptedServer server;
};

TEST_F(OnlineScreens, MainMenuShowsTheServersMessagesAndHidesThemAfterEachChange) {
  server.AnswerText("/motd/motd.txt", "First news\nSecond news\n");
  server.AnswerText("/motd/quillbox_152.txt", "");
  h().LoadScene("mainmenu");
  Seconds(7.5f);
  EXPECT_TRUE(TitleShows("QuillBox!"));
  Seconds(1);
  EXPECT_TRUE(TitleShows("First news"));
  EXPECT_FALSE(testing::FindLabel(h(), "QuillBox!"));
  Seconds(5);  // the second message comes up at 13 s: the title is back for 8 seconds
  EXPECT_TRUE(TitleShows("QuillBox!"));
  Seconds(7);
  EXPECT_TRUE(TitleShows("QuillBox!"));
  Seconds(1);
  EXPECT_TRUE(TitleShows("Second news"));
}

TEST_F(OnlineScreens, NewRemoteConfigurationRebuildsTheList) {
  UseRealLibrary();
  server.AnswerText("/quillbox/config_170.txt", "disable:brov\n");
  h().LoadScene("zeroscene");
  ASSERT_TRUE(StepUntilScene("mainmenu", 20));
  testing::StepUntil(h(), testing::HttpIdle);
  Seconds(0.2f);
  ASSERT_EQ(Scene(), "mainmenu");
  EXPECT_TRUE(testing::FindLabel(h(), " Glim "));
  EXPECT_FALSE(testing::FindLabel(h(), " Brov "));
  EXPECT_GE(log.Count("NOT adding game 'brov': not SKU-enabled"), 1);
  // Back to the menu later in the run: one launch report in all.
  h().LoadScene("mainmenu");
  testing::StepUntil(h(), testing::HttpIdle);
  int launches = 0;
  for (const auto& r : server.Seen()) launches += r.path == "/logevent" && r.fields.at("appevent").starts_with("AppLaunched/");
  EXPECT_EQ(launches, 1);
}

TEST_F(OnlineScreens, SocialLinksOpenTheSettingsPages) {
  std::vector<std::string> opened;
  platform::Device::SetLauncherForTests([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  platform::AppSettings::Set("FacebookPageURL", "https://example.org/fb");
  platform::AppSettings::Set("AppStoreDeveloperURL", "https://example.org/store");
  h().LoadScene("mainmenu");
  h().Step(2);
  const mainmenu* menu = mainmenu::instance();
  const platform::Rect slot = menu->r_social_n(0), title = menu->r_title;
  testing::ClickAtGui(h(), slot.center());
  testing::ClickAtGui(h(), {title.x + 5, title.y + 5});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/fb", "https://example.org/store"}));
  platform::Device::SetLauncherForTests(nullptr);
}

TEST_F(OnlineScreens, StagedPromotionShowsBetweenGameOptionsAndPlay) {
  server.AnswerText("/promos/promos.txt", "promo:p.txt\n");
  server.AnswerText("/promos/p.txt", "title:Try this\nno:Just play\nyes:Show me\n");
  PromoModule::SetCounter(PromoModule::PromoModuleShowRate() - 1);
  h().LoadScene("mainmenu");  // this visit reaches the show rate
  ASSERT_TRUE(testing::StepUntil(h(), [] { return PromoModule::instance()->promo_ready_for_display; }));
  testing::TapKey(h(), int(platform::KeyCode::Return));
  ASSERT_TRUE(StepUntilScene("gameoptions"));
  Seconds(2.5f);  // the wipe and the dwell
  EXPECT_EQ(Scene(), "gameoptions");
  ASSERT_TRUE(testing::TapButton(h(), "Just play"));
  EXPECT_TRUE(StepUntilScene("test1"));
}

TEST_F(OnlineScreens, OptionsFetchTheServersCreditsOncePerRunForTheCreditsScreen) {
  server.AnswerText("/quillbox/credits.txt", "From the server, page one///and page two");
  for (int visit = 0; visit < 2; ++visit) {
    h().LoadScene("options");
    testing::StepUntil(h(), testing::HttpIdle);
    h().Step(2);
  }
  EXPECT_EQ(server.Count("/quillbox/credits.txt"), 1);
  h().LoadScene("credits");
  h().Step(2);
  EXPECT_TRUE(testing::FindLabel(h(), "From the server, page one"));
  EXPECT_TRUE(testing::FindLabel(h(), "Page 1/2"));
}

}  // namespace
}  // namespace qb
