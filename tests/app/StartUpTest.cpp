// StartUpTest.cpp -- what start-up decides before the first frame: a library that cannot be loaded gives the
// critical-error text naming the file and the reason; --play finds its game, shows a held-back one, ends the
// run for an unknown SKU (listing the SKUs there are) and yields to the critical-error screen.
#include "app/StartUp.h"

#include <gtest/gtest.h>

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "screens/criticalerror.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::FakeGameLibrary;

TEST(StartUp, ALibraryThatCannotBeLoadedBecomesTheCriticalErrorNamingTheFileAndWhy) {
  testing::Harness h;
  platform::NativeLibrary::SetExplicitPath("/nonexistent/libdozadud.so");
  platform::Log::Capture log;
  EXPECT_FALSE(app::LoadGameLibrary());
  const std::string text = criticalerror::errorMessage();
  EXPECT_NE(text.find("/nonexistent/libdozadud.so"), std::string::npos) << text;
  EXPECT_NE(text.find("No such file"), std::string::npos) << text;
  platform::NativeLibrary::SetExplicitPath("");
}

class PlayStartTest : public ::testing::Test {
 protected:
  // The fake library with two shown games and two that no configuration enables.
  void SetUp() override {
    fake.Answer(D1OP1::GETVERSION, "ver:1");
    fake.Answer(D1OP2::GETVERSION, "ver:1");
    fake.Answer(D1OP1::GETMAXGAMES, "max:4");
    fake.onCall = [this](const FakeGameLibrary::Call& call) {
      if (call.entry != FakeGameLibrary::Entry::Entrypoint1 || call.opcode != int(D1OP1::SETGAMENO)) return;
      static const char* kLines[] = {"app:Glim;sku:glim;contreq:LR;prefscheme:lr",
                                     "app:Brov;sku:brov;contreq:LR;prefscheme:lr",
                                     "app:Hidden;sku:hidden;contreq:LR;prefscheme:lr",
                                     "app:Lab;sku:lab;contreq:LR;prefscheme:lr"};
      fake.Answer(D1OP1::GETAPPNAME, kLines[call.intArg]);
      fake.Answer(D1OP1::GETRESOLUTIONS, "res:160x200");
    };
  }
  testing::Harness harness;  // first: it resets static state, which would unload the fake
  FakeGameLibrary fake;
  platform::Log::Capture log;
};

TEST_F(PlayStartTest, AShownGameBecomesCurrent) {
  EXPECT_EQ(app::PrepareToPlay("brov"), app::PlayStart::Ready);
  EXPECT_EQ(dispatcher1::currentgamesku(), "brov");
}

TEST_F(PlayStartTest, AHeldBackGameIsAddedToTheShownOnesForTheRunAndNoOther) {
  EXPECT_EQ(app::PrepareToPlay("hidden"), app::PlayStart::Ready);
  EXPECT_EQ(dispatcher1::currentgamesku(), "hidden");
  std::vector<std::string> shown;
  for (const auto& game : dispatcher1::AllEnabledGames()) shown.push_back(game->appsku);
  EXPECT_EQ(shown, (std::vector<std::string>{"brov", "glim", "hidden"}));
  EXPECT_FALSE(ProductConfiguration::EnableAllApps);
}

TEST_F(PlayStartTest, AnUnknownSkuListsTheGamesThereAre) {
  EXPECT_EQ(app::PrepareToPlay("nope\x1b[2J"), app::PlayStart::UnknownGame);
  EXPECT_TRUE(log.Contains("no such game; the games are: glim, brov, hidden, lab"));
  EXPECT_FALSE(log.Contains("\x1b")) << "outside text is made printable";
}

TEST_F(PlayStartTest, AVersionErrorLeadsToTheCriticalErrorScreen) {
  fake.Answer(D1OP1::GETVERSION, "err:nope");
  EXPECT_EQ(app::PrepareToPlay("glim"), app::PlayStart::CriticalError);
}

}  // namespace
}  // namespace qb
