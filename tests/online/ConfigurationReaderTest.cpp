// ConfigurationReaderTest.cpp -- the remote configuration's loop against a scripted server: what it stores, the
// flag it raises once, and how long it waits after each kind of answer.
#include "online/ConfigurationReader.h"

#include <gtest/gtest.h>

#include "online/OnlineFixture.h"
#include "persistence/SETTINGS.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace qb {
namespace {

using platform::Log::Capture;
using testing::Harness;
using testing::HttpIdle;
using testing::ScriptedServer;
using testing::StepUntil;

class ConfigurationReaderTest : public ::testing::Test {
 protected:
  // A long frame step, so hours of the reader's waits pass in a few thousand frames.
  ConfigurationReaderTest() : h({.width = 64, .height = 64, .fixedDt = 1.0f / 3}) { testing::UseServer(server.Base()); }
  int Fetches() { return server.Count("/quillbox/config_170.txt"); }
  // Game seconds from the reader's handling of its last answer (its wait begins then) until it starts its next
  // request. The server's seeing that request is awaited too, but not counted: it takes real time, which a
  // loaded machine stretches into many frames of game time.
  float SecondsUntilNextFetch() {
    EXPECT_TRUE(StepUntil(h, HttpIdle));
    const int before = Fetches();
    const float start = platform::Time::time();
    EXPECT_TRUE(StepUntil(h, [] { return !HttpIdle(); }, 120));
    const float wait = platform::Time::time() - start;
    EXPECT_TRUE(StepUntil(h, [&] { return Fetches() > before; }, 30));
    return wait;
  }
  ScriptedServer server;
  Harness h;
  platform::Log::Capture quiet;  // the clients' lines; a test that asserts some holds its own capture
};

TEST_F(ConfigurationReaderTest, StoresWhatChangedAndRaisesTheFlagOnce) {
  server.AnswerText("/quillbox/config_170.txt", "disable:glim\n");
  Capture log;
  ConfigurationReader::Create();
  ConfigurationReader::Create();  // one reader per app
  ASSERT_TRUE(StepUntil(h, [&] { return Fetches() == 1 && HttpIdle(); }));
  h.Step();
  EXPECT_EQ(SETTINGS::GetStoredRemoteConfig(), "disable:glim\n");
  EXPECT_TRUE(log.Contains("Read in remote config file:\ndisable:glim"));
  EXPECT_TRUE(ConfigurationReader::CheckAndResetUpdated());
  EXPECT_FALSE(ConfigurationReader::CheckAndResetUpdated());
  // The same text again, 131 to 299 minutes later: nothing new, so the flag stays down.
  const float wait = SecondsUntilNextFetch();
  EXPECT_GE(wait, 131 * 60);
  EXPECT_LE(wait, 299 * 60 + 2);
  StepUntil(h, HttpIdle);
  h.Step();
  EXPECT_FALSE(ConfigurationReader::CheckAndResetUpdated());
  EXPECT_EQ(platform::FindObjectsOfType<ConfigurationReader>().size(), 1u);
}

TEST_F(ConfigurationReaderTest, RetriesSoonerAfterAnHtmlPageThanAfterAnError) {
  server.AnswerText("/quillbox/config_170.txt", "<html>portal</html>");
  Capture log;
  ConfigurationReader::Create();
  ASSERT_TRUE(StepUntil(h, [&] { return Fetches() == 1 && HttpIdle(); }));
  server.AnswerText("/quillbox/config_170.txt", "down", 503);
  const float afterHtml = SecondsUntilNextFetch();
  EXPECT_NEAR(afterHtml, 720, 2);
  EXPECT_TRUE(log.Contains("Got HTML for Configuration, not using."));
  const float afterError = SecondsUntilNextFetch();
  EXPECT_GE(afterError, 41 * 60);
  EXPECT_LE(afterError, 110 * 60 + 2);
  EXPECT_TRUE(log.Contains("Unable to read remote config file '" + server.Base() + "quillbox/config_170.txt'\nError:HTTP 503"));
  EXPECT_EQ(SETTINGS::GetStoredRemoteConfig(), "");
}

}  // namespace
}  // namespace qb
