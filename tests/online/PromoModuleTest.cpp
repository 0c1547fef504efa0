// PromoModuleTest.cpp -- promotions: the master file's rate and list, when staging starts, the promotion
// file's lines, pictures that cannot be used, the full-screen display and its answers, and TV builds.
#include "online/PromoModule.h"

#include <gtest/gtest.h>

#include "online/OnlineFixture.h"
#include "platform/io/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "support/GuiQuery.h"
#include "support/ImageBytes.h"

namespace qb {
namespace {

using platform::Log::Capture;
using platform::PlatformKind;
using testing::ClaimingSize;
using testing::Harness;
using testing::HttpIdle;
using testing::PictureBytes;
using testing::ScriptedServer;
using testing::StepUntil;

// Drives the promotion client against a scripted server, from the master file through staging to
// the full-screen display. Stage() publishes a master file and one promotion, makes staging due,
// and steps frames until the promotion is ready; tests then read the parsed fields or call
// DisplayIfStaged and follow its two callbacks. Tests that stage more than once destroy the
// module's scene object and step a frame in between, so the next instance() starts afresh. The
// server is declared before the harness, so it outlives the app.
class PromoModuleTest : public ::testing::Test {
 protected:
  explicit PromoModuleTest(testing::HarnessOptions options = {.width = 480, .height = 800})
      : h(options) {
    testing::UseServer(server.Base());
    // The module posts its display and error events here, and some tests wait for that post.
    server.AnswerText("/logevent", "stored\n");
  }
  // Stages the first promotion of a master file listing a.txt with this text.
  void Stage(const std::string& promoFile) {
    server.AnswerText("/promos/promos.txt", "rate:2\npromo:a.txt\n");
    server.AnswerText("/promos/a.txt", promoFile);
    // The counter must reach the show rate before instance() is called, so that staging is due at
    // once. The rate read here is the one in force before the master file's rate:2 arrives.
    PromoModule::SetCounter(PromoModule::PromoModuleShowRate());
    promo = PromoModule::instance();
    ASSERT_TRUE(StepUntil(h, [&] { return promo->promo_ready_for_display; }));
  }
  ScriptedServer server;
  Harness h;
  PromoModule* promo = nullptr;
  platform::Log::Capture quiet;  // the clients' lines; a test that asserts some holds its own capture
};

TEST_F(PromoModuleTest, MasterFileSetsTheRateAndListsWhatWasNotSeen) {
  PromoModule::MarkSeen("old.txt");
  const auto unseen = PromoModule::ReadMasterFile("rate:1\npromo:old.txt\npromo:new.txt\nx\n:odd\npromo:last.txt\r\n");
  EXPECT_EQ(unseen, (std::vector<std::string>{"new.txt", "last.txt"}));  // a CRLF line end is a line end
  // The rate is kept between 2 and 25: 1 is raised to 2, and 40 below is cut to 25. Text that is
  // not a number leaves the previous rate standing.
  EXPECT_EQ(PromoModule::PromoModuleShowRate(), 2);
  PromoModule::ReadMasterFile("rate:40");
  EXPECT_EQ(PromoModule::PromoModuleShowRate(), 25);
  PromoModule::ReadMasterFile("rate:x");
  EXPECT_EQ(PromoModule::PromoModuleShowRate(), 25);
  PromoModule::ReadMasterFile("rate:3\r\npromo:a.txt\r\n");
  EXPECT_EQ(PromoModule::PromoModuleShowRate(), 3);
  EXPECT_TRUE(PromoModule::HaveSeen(""));
}

TEST_F(PromoModuleTest, StagingWaitsForTheShowRateOfMenuVisits) {
  server.AnswerText("/promos/promos.txt", "promo:a.txt\n");
  // Starting from 3, the seventh visit brings the counter to 10, the show rate in force here, and
  // only then is the master file requested.
  PromoModule::SetCounter(3);
  promo = PromoModule::instance();
  for (int visit = 1; visit <= 7; ++visit) {
    promo->CountAndPossiblyStage();
    // These frames give the visit time to send a request; without them the idle check could pass
    // before one had gone out.
    h.Step(3);
    StepUntil(h, HttpIdle);
    EXPECT_EQ(server.Count("/promos/promos.txt"), visit == 7 ? 1 : 0) << visit;
  }
}

TEST_F(PromoModuleTest, LaterLinesWinAndPlatformLinksOnlyOnTheirPlatform) {
  Stage("title:First|title\nurl:http://one/\nurl:http://two/\nandroidurl:http://android/\ntext:a|b\nyes:Y|es\nno:N|o\n");
  EXPECT_EQ(promo->promo_URL, "http://two/");
  EXPECT_EQ(promo->promo_title, "First|title");
  // '|' becomes a line break in the text and on both buttons, while the title keeps it as written.
  EXPECT_EQ(promo->promo_text, "a\nb");
  EXPECT_EQ(promo->promo_buttonYes, "Y\nes");
  EXPECT_EQ(promo->promo_buttonNo, "N\no");
  EXPECT_EQ(promo->PromoToMarkSeen, "a.txt");
}

class PromoOnAndroid : public PromoModuleTest {
 protected:
  PromoOnAndroid() : PromoModuleTest({.width = 480, .height = 800, .platform = PlatformKind::Android}) {}
};

TEST_F(PromoOnAndroid, AndroidLinkWinsUntilAPlainLinkFollows) {
  Stage("url:http://plain/\nandroidurl:http://android/\niosurl:http://ios/\n");
  EXPECT_EQ(promo->promo_URL, "http://android/");
  platform::Destroy(promo->sceneObject());
  h.Step();
  // The same two kinds of link in the other order: on Android both apply, so the later line wins,
  // whichever kind it is.
  Stage("androidurl:http://android/\nurl:http://plain/\n");
  EXPECT_EQ(promo->promo_URL, "http://plain/");
}

// A picture that cannot be used leaves the blank one; the promotion is still staged.
TEST_F(PromoModuleTest, PictureThatCannotBeUsedLeavesTheBlankOne) {
  const std::string png = PictureBytes(64, 32), jpeg = PictureBytes(64, 32, true);
  const struct {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"not a picture", "<html>portal</html>", 200},
      {"missing", "", 404},
      {"a PNG claiming 100000 x 100000", ClaimingSize(png, 100000, false), 200},
      {"a JPEG claiming 60000 x 60000", ClaimingSize(jpeg, 60000, true), 200},
      {"cut short", png.substr(0, png.size() / 2), 200},
  };
  for (const auto& c : cases) {
    server.AnswerText("/promos/pic.png", c.bytes, c.status);
    // A new capture for each case, so that a line logged for an earlier picture cannot satisfy
    // this one.
    Capture log;
    Stage("image:pic.png\ntitle:Hi\n");
    EXPECT_TRUE(log.Contains("PromoModule parse: Using default dogpic0 texture!")) << c.what;
    // The blank picture is 640 wide, while the pictures made above are 64.
    EXPECT_EQ(promo->promo_t2d->width(), 640) << c.what;
    EXPECT_EQ(promo->promo_title, "Hi") << c.what;
    // Staging alone does not mark a.txt as seen, so the next round can stage it again once this
    // module is gone.
    platform::Destroy(promo->sceneObject());
    h.Step();
  }
}

TEST_F(PromoModuleTest, ShownOnceWithItsPictureAndDeclineGoesOnToPlay) {
  server.Answer("/promos/pic.png", [png = PictureBytes(64, 32)](const httplib::Request&, httplib::Response& res) {
    res.set_content(png, "image/png");
  });
  Stage("image:pic.png\ntitle:Big news\ntext:Read|all\nno:Play now\nyes:Go there\nurl:http://site/\n");
  EXPECT_EQ(promo->promo_t2d->width(), 64);
  int accepted = 0, declined = 0;
  promo->DisplayIfStaged([&] { ++accepted; }, [&] { ++declined; });
  EXPECT_TRUE(promo->GUIActive);
  h.Step(60);  // the wipe
  // The answers appear later than the display itself: after 60 frames the button is still absent,
  // and the next line waits for it.
  EXPECT_FALSE(testing::FindButton(h, "Play now"));
  ASSERT_TRUE(StepUntil(h, [&] { return testing::FindButton(h, "Play now").has_value(); }));
  EXPECT_TRUE(testing::FindLabel(h, "Big news"));
  EXPECT_TRUE(testing::FindLabel(h, "Go there"));
  // Marked as seen while the display is still open, before the player has answered.
  EXPECT_TRUE(PromoModule::HaveSeen("a.txt"));
  ASSERT_TRUE(testing::TapButton(h, "Play now"));
  h.Step(2);
  EXPECT_EQ(declined, 1);
  EXPECT_EQ(accepted, 0);
  EXPECT_FALSE(promo->GUIActive);
  // Back to 0, so the next promotion has to wait for a full show rate of visits again.
  EXPECT_EQ(PromoModule::Counter(), 0);
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/logevent") == 1; }));
  EXPECT_EQ(server.Seen().back().fields.at("appevent"), "PromoDisplayed:a.txt");
}

TEST_F(PromoModuleTest, NothingStagedGoesStraightOnAndFetchErrorsAreReported) {
  Capture log;
  // Staging is due at once, but no handler exists for the master file, so the server answers 404.
  PromoModule::SetCounter(10);
  promo = PromoModule::instance();
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/logevent") == 1; }));
  EXPECT_EQ(server.Seen().back().fields.at("appevent"),
            "PromoError:Unable to read remote promo file '" + server.Base() + "promos/promos.txt'\nError:HTTP 404");
  int declined = 0;
  promo->DisplayIfStaged([] {}, [&] { ++declined; });
  // With nothing staged the decline callback runs inside the call, so the caller goes on to play
  // without a frame in between.
  EXPECT_EQ(declined, 1);
  EXPECT_TRUE(log.Contains("promo_ready_for_display is FALSE"));
}

class PromoOnTV : public PromoModuleTest {
 protected:
  PromoOnTV() : PromoModuleTest({.width = 1920, .height = 1080, .device = "tv"}) {}
};

TEST_F(PromoOnTV, StagedButNeverShown) {
  Stage("title:TV\n");
  int declined = 0;
  promo->DisplayIfStaged([] {}, [&] { ++declined; });
  EXPECT_EQ(declined, 1);
  EXPECT_FALSE(promo->GUIActive);
  // A TV build fetches and stages as usual; the display step alone is skipped, and it leaves the
  // promotion staged.
  EXPECT_TRUE(promo->promo_ready_for_display);
}

}  // namespace
}  // namespace qb
