// zerosceneTest.cpp -- the first scene: it counts the boot and goes through loading to the main menu.
#include "screens/zeroscene.h"

#include <gtest/gtest.h>

#include "persistence/Statistics.h"
#include "screens/ScreensFixture.h"
#include "screens/loading.h"
#include "support/GuiQuery.h"

namespace qb {
namespace {

class FirstScene : public testing::ScreensFixture {};

TEST_F(FirstScene, TheFirstSceneCountsTheBootAndGoesThroughLoadingToTheMainMenu) {
  Boot({});
  UseRealLibrary();
  const int boots = Statistics::BootCount();
  h().LoadScene(zeroscene::kSceneName);
  EXPECT_EQ(Statistics::BootCount(), boots + 1);
  ASSERT_TRUE(StepUntilScene(loading::kSceneName, 2));
  EXPECT_TRUE(testing::GuiShows(h(), "LOADING..."));
  ASSERT_TRUE(StepUntilScene("mainmenu", 4));
  EXPECT_TRUE(loading::GamesUpToDate());
  EXPECT_GT(dispatcher1::MaxGames(), 0);
}

}  // namespace
}  // namespace qb
