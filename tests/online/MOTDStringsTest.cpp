// MOTDStringsTest.cpp -- the messages of the day: fetching, the offline fallback, and the fading display.
#include "online/MOTDStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/OnlineFixture.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/scene/SceneObject.h"

namespace qb {
namespace {

using platform::Log::Capture;
using platform::PlatformKind;
using testing::Harness;
using testing::HttpIdle;
using testing::ScriptedServer;
using testing::StepUntil;
using Texts = std::vector<std::string>;

// Checks how message files become a list of messages and how that list is drawn. ParseMessages is
// tested on bare strings; the other tests go through MOTDTest, whose Fetch() creates the client,
// steps frames until the scripted server has answered, and leaves the merged result in static
// accessors. That state lasts from one Fetch() to the next, which the refetch test relies on. The
// drawing test feeds chosen running times to the fetched messages.
TEST(MOTDStrings, MessagesAreTheLongLinesThatAreNotComments) {
  // A line of three characters such as "abc" is dropped, and '|' becomes a line break within one
  // message.
  EXPECT_EQ(MOTDStrings::ParseMessages("; a comment\nabc\n\nHello|World\n"), (Texts{"Hello\nWorld"}));
  EXPECT_EQ(MOTDStrings::ParseMessages("abc\r\nab\r\n;x;y;z"), (Texts{"abc\r"}));  // a CR counts
}

class MOTDTest : public ::testing::Test {
 protected:
  explicit MOTDTest(PlatformKind kind = PlatformKind::LinuxPlayer) : h({.width = 320, .height = 240, .platform = kind}) {
    testing::UseServer(server.Base());
  }
  void Fetch() {
    MOTDStrings::Create();
    // One frame runs before the idle check, since HttpIdle also holds when no request has gone out
    // yet.
    h.Step();
    ASSERT_TRUE(StepUntil(h, HttpIdle));
    h.Step();
  }
  ScriptedServer server;
  Harness h;
  platform::Log::Capture quiet;  // the clients' lines; a test that asserts some holds its own capture
};

TEST_F(MOTDTest, FilesAreMergedAndEachFetchedUntilItArrived) {
  server.AnswerText("/motd/motd.txt", "From the maker\n");
  server.AnswerText("/motd/quillbox_152.txt", "<html>portal</html>");
  Capture log;
  Fetch();
  EXPECT_EQ(MOTDStrings::motd(), (Texts{"From the maker"}));
  EXPECT_TRUE(log.Contains("Got HTML for MOTD, not using."));
  EXPECT_TRUE(MOTDStrings::gotMotd());
  EXPECT_FALSE(MOTDStrings::gotGame());
  server.AnswerText("/motd/quillbox_152.txt", "From the product\n");
  Fetch();  // the next main menu asks only for what has not arrived
  EXPECT_EQ(MOTDStrings::motd(), (Texts{"From the maker", "From the product"}));
  Fetch();
  // Of the three fetches, the first asked for both files, the second for the product file alone,
  // the third for neither.
  EXPECT_EQ(server.Count("/motd/motd.txt"), 1);
  EXPECT_EQ(server.Count("/motd/quillbox_152.txt"), 2);
  EXPECT_EQ(server.Count("/motd/android.txt") + server.Count("/motd/ios.txt"), 0);  // no platform file here
}

TEST_F(MOTDTest, FailedFetchesGiveTheOfflineMessagesOnce) {
  Fetch();  // 404 for both
  const Texts offline = MOTDStrings::ParseMessages(platform::Resources::ReadText(MOTDStrings::kOfflineResource));
  ASSERT_FALSE(offline.empty());
  EXPECT_EQ(MOTDStrings::motd(), offline);
  // Both flags are set although nothing arrived, unlike the HTML answer above, which leaves its
  // file to be asked for again.
  EXPECT_TRUE(MOTDStrings::gotMotd() && MOTDStrings::gotGame());
}

class MOTDOnAndroid : public MOTDTest {
 protected:
  MOTDOnAndroid() : MOTDTest(PlatformKind::Android) {}
};

TEST_F(MOTDOnAndroid, AsksForThePlatformFileToo) {
  server.AnswerText("/motd/android.txt", "Android news\n");
  Fetch();
  EXPECT_EQ(server.Count("/motd/android.txt"), 1);
  EXPECT_TRUE(MOTDStrings::gotPlatform());
  EXPECT_NE(std::find(MOTDStrings::motd().begin(), MOTDStrings::motd().end(), "Android news"), MOTDStrings::motd().end());
}

// A component that draws the messages at a given running time, as the main menu does.
class MotdDrawer : public platform::Component {
 public:
  MOTDStrings* motd = nullptr;
  float time = 0;
  void OnGUI() override { motd->GuiManual(time, {10, 10, 300, 60}); }
};

TEST_F(MOTDTest, EachMessageShowsFiveSecondsFadingInAndOut) {
  server.AnswerText("/motd/motd.txt", "first\nsecond\nthird\n");
  server.AnswerText("/motd/quillbox_152.txt", "");
  Fetch();
  ASSERT_EQ(MOTDStrings::motd().size(), 3u);
  auto* drawer = platform::SceneObject::Create("drawer")->AddComponent<MotdDrawer>();
  drawer->motd = platform::FindObjectOfType<MOTDStrings>();
  // Three messages of five seconds make a 15-second round. 12.2 is 2.2 s into the third, at full
  // brightness; 14.8 has 0.2 s left of a 0.4 s fade, so 0.5; 15.0 starts over with the first at 0;
  // 5.1 is 0.1 s into the second, so 0.1 / 0.4 = 0.25.
  const struct {
    float time;
    const char* shown;
    float brightness;
    bool changed;
  } cases[] = {{12.2f, "third", 1, true}, {14.8f, "third", 0.5f, false}, {15.0f, "first", 0, true}, {5.1f, "second", 0.25f, true}};
  for (const auto& c : cases) {
    // Cleared by hand so that the flag tells of this case's frame alone; 14.8 stays on the third
    // message and must leave it false.
    drawer->motd->messageChanged = false;
    drawer->time = c.time;
    h.Step();
    std::vector<platform::GuiItem> drawn;
    for (const auto& item : platform::Gui::LastPassItems())
      if (item.text == c.shown) drawn.push_back(item);
    ASSERT_EQ(drawn.size(), 5u) << c.time;  // four black outlines, then the text on top
    EXPECT_EQ(drawn[0].tint, platform::Color::Black());
    EXPECT_NEAR(drawn[4].tint.r, c.brightness, 1e-4) << c.time;
    EXPECT_LT(drawn[4].depth, drawn[0].depth);
    EXPECT_EQ(drawer->motd->messageChanged, c.changed) << c.time;
  }
}

}  // namespace
}  // namespace qb
