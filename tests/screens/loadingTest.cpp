// loadingTest.cpp -- the loading screen: one rebuild of the list per trip, and the enable-all switch.
#include "screens/loading.h"

#include <gtest/gtest.h>

#include "bridge/ProductConfiguration.h"
#include "screens/ScreensFixture.h"

namespace qb {
namespace {

class LoadingScreen : public testing::ScreensFixture {};

TEST_F(LoadingScreen, EachTripThroughLoadingRebuildsTheListOnceAndTheEnableAllSwitchGoesThatWay) {
  Boot({});
  UseFakeGames({});
  fake->Answer(D1OP1::GETVERSION, "ver:1");
  fake->Answer(D1OP1::GETMAXGAMES, "max:0");
  loading::TriggerReloadAllGames();
  ASSERT_TRUE(StepUntilScene("mainmenu"));
  EXPECT_EQ(fake->CountOf(D1OP1::GETMAXGAMES), 1);
  h().Step(5);
  EXPECT_EQ(fake->CountOf(D1OP1::GETMAXGAMES), 1) << "the menu does not rebuild";

  ProductConfiguration::SetEnableAndUnlockAllApps(true);  // through the app's wiring
  ASSERT_TRUE(StepUntilScene(loading::kSceneName, 2));
  ASSERT_TRUE(StepUntilScene("mainmenu"));
  EXPECT_EQ(fake->CountOf(D1OP1::GETMAXGAMES), 2);

  ASSERT_TRUE(loading::GamesUpToDate());  // so this way in, which does not ask for a rebuild, finds none due
  h().LoadScene(loading::kSceneName);
  ASSERT_TRUE(StepUntilScene("mainmenu"));
  EXPECT_EQ(fake->CountOf(D1OP1::GETMAXGAMES), 2);
}

}  // namespace
}  // namespace qb
