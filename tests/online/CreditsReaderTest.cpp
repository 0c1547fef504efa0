// CreditsReaderTest.cpp -- the credits fetch against a scripted server: which answers it keeps, once per run.
#include "online/CreditsReader.h"

#include <gtest/gtest.h>

#include <string>

#include "online/OnlineFixture.h"
#include "persistence/SETTINGS.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneObject.h"

namespace qb {
namespace {

using testing::Harness;
using testing::ScriptedServer;
using testing::StepUntil;

class CreditsReaderTest : public ::testing::Test {
 protected:
  CreditsReaderTest() { testing::UseServer(server.Base()); }
  // Create starts one reader per run, so the later fetches of a test start theirs by hand.
  void Fetch() {
    if (CreditsReader::HaveLaunched())
      platform::SceneObject::Create(CreditsReader::kObjectName)->AddComponent<CreditsReader>();
    else
      ASSERT_NE(CreditsReader::Create(), nullptr);
    ASSERT_TRUE(StepUntil(h, [] { return platform::FindObjectsOfType<CreditsReader>().empty(); }));
  }
  static std::string Stored() { return platform::Prefs::GetString(SETTINGS::s_CreditsKey, "(none)"); }
  ScriptedServer server;
  Harness h{{.width = 64, .height = 64}};
  platform::Log::Capture quiet;  // the clients' lines; a test that asserts some holds its own capture
};

TEST_F(CreditsReaderTest, KeepsTextsLongerThanTwentyCharacters) {
  server.AnswerText("/quillbox/credits.txt", std::string(21, 'c'));
  Fetch();
  EXPECT_EQ(Stored(), std::string(21, 'c'));
  server.AnswerText("/quillbox/credits.txt", "<html>portal page, long enough</html>");
  Fetch();
  EXPECT_EQ(Stored(), std::string(21, 'c'));  // an HTML page changes nothing
  server.AnswerText("/quillbox/credits.txt", "down", 500);
  Fetch();
  EXPECT_EQ(Stored(), std::string(21, 'c'));
  server.AnswerText("/quillbox/credits.txt", std::string(20, 'c'));
  Fetch();
  EXPECT_EQ(Stored(), "(none)");  // too short: the built-in text shows again
}

TEST_F(CreditsReaderTest, OnePerRun) {
  server.AnswerText("/quillbox/credits.txt", std::string(30, 'c'));
  ASSERT_NE(CreditsReader::Create(), nullptr);
  EXPECT_EQ(CreditsReader::Create(), nullptr);
  ASSERT_TRUE(StepUntil(h, [] { return platform::FindObjectsOfType<CreditsReader>().empty(); }));
  EXPECT_EQ(CreditsReader::Create(), nullptr);
  EXPECT_EQ(server.Count("/quillbox/credits.txt"), 1);
}

}  // namespace
}  // namespace qb
