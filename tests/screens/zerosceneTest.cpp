// SceneFlowTest.cpp -- the small screens that carry the flow: the first scene and the loading screen (one
// rebuild per trip), the shared back handling and its destination rule, the critical-error screen and the
// quit confirmation on a PC and on a TV.
#include <gtest/gtest.h>

#include <functional>

#include "ScreensFixture.h"
#include "bridge/ProductConfiguration.h"
#include "persistence/Statistics.h"
#include "platform/gui/Gui.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "screens/Escape.h"
#include "screens/loading.h"
#include "screens/zeroscene.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;
using platform::SceneRegistry::Register;
using testing::HarnessOptions;

class SceneFlow : public testing::ScreensFixture {};

TEST_F(SceneFlow, TheFirstSceneCountsTheBootAndGoesThroughLoadingToTheMainMenu) {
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

TEST_F(SceneFlow, EachTripThroughLoadingRebuildsTheListOnceAndTheEnableAllSwitchGoesThatWay) {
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

// Every Escape sets the destination back to the main menu when created; a screen wanting another sets it after.
TEST_F(SceneFlow, BackLeadsToTheMainMenuUnlessTheScreenSetsItsDestinationAfterAddingEscape) {
  Boot({});
  Register("mainmenu", [] {});
  Register("options", [] {});
  Register("credits", [] {
    platform::SceneObject::Create("credits")->AddComponent<Escape>();
    Escape::SetDestination("options");
  });
  Register("plain", [] { platform::SceneObject::Create("plain")->AddComponent<Escape>(); });

  h().LoadScene("credits");
  testing::TapKey(h(), int(KeyCode::Escape));
  EXPECT_EQ(Scene(), "options");

  h().LoadScene("plain");
  EXPECT_EQ(Escape::destination(), "mainmenu");
  h().Step(1);
  ASSERT_TRUE(testing::TapButton(h(), "BACK"));
  h().Step(1);
  EXPECT_EQ(Scene(), "mainmenu");
}

TEST_F(SceneFlow, ALibraryThatRefusesTheHandshakeEndsOnTheCriticalErrorScreen) {
  Boot({});
  UseFakeGames({});
  fake->Answer(D1OP1::GETVERSION, "err:table mismatch");
  loading::TriggerReloadAllGames();
  ASSERT_TRUE(StepUntilScene("criticalerror"));
  h().Step(10);
  EXPECT_EQ(Scene(), "criticalerror") << "it offers no way out";
  EXPECT_TRUE(testing::FindLabel(h(), "Critical Error:\nD1OP1.GETVERSION FAILED\nerr:table mismatch"));
  EXPECT_EQ(platform::Camera::main()->backgroundColor, (platform::Color{0.5f, 0, 0, 1}));
  EXPECT_EQ(testing::FindLabel(h(), "Critical Error:\nD1OP1.GETVERSION FAILED\nerr:table mismatch")->tint,
            (platform::Color{1, 1, 0, 1}));
}

TEST_F(SceneFlow, WithoutAStoredTextTheErrorIsUnspecified) {
  Boot({});
  h().LoadScene("criticalerror");
  h().Step(1);
  EXPECT_TRUE(testing::FindLabel(h(), "Critical Error:\nunspecified error"));
}

// ---- Quit confirmation ----

enum class Answer { Quits, BackToTheList, None };

struct QuitCase {
  const char* name;
  const char* device;
  std::function<void(testing::Harness&)> press;
  Answer answer;
};

class QuitConfirmation : public SceneFlow {};

TEST_F(QuitConfirmation, YQuitsAndNOrEscapeGoBackOnEveryDeviceAndTheControllerAnswersOnATv) {
  auto key = [](KeyCode k) { return [k](testing::Harness& h) { testing::TapKey(h, int(k)); }; };
  auto pad = [](SDL_GameControllerButton b) {
    return [b](testing::Harness& h) { testing::PressControllerButton(h, testing::ConnectController(h), b); };
  };
  const QuitCase cases[] = {
      {"Y on a PC", "pc", key(KeyCode::Y), Answer::Quits},
      {"N on a PC", "pc", key(KeyCode::N), Answer::BackToTheList},
      {"Escape on a PC", "pc", key(KeyCode::Escape), Answer::BackToTheList},
      {"a controller on a PC", "pc", pad(SDL_CONTROLLER_BUTTON_A), Answer::None},
      {"Y on a TV", "tv", key(KeyCode::Y), Answer::Quits},
      {"N on a TV", "tv", key(KeyCode::N), Answer::BackToTheList},
      {"A on a TV", "tv", pad(SDL_CONTROLLER_BUTTON_A), Answer::Quits},
      {"B on a TV", "tv", pad(SDL_CONTROLLER_BUTTON_B), Answer::BackToTheList},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Boot({.device = c.device});
    Register("mainmenu", [] {});
    h().LoadScene("quitapp");
    c.press(h());
    h().Step(1);
    EXPECT_EQ(h().engine().quitRequested(), c.answer == Answer::Quits);
    EXPECT_EQ(Scene(), c.answer == Answer::BackToTheList ? "mainmenu" : "quitapp");
  }
}

TEST_F(QuitConfirmation, OnATvThereAreOnlyPromptsAndElsewhereTwoButtonsSizedFromTheShorterSide) {
  Boot({.width = 1920, .height = 1080, .device = "tv"});
  h().LoadScene("quitapp");
  h().Step(1);
  EXPECT_TRUE(testing::FindLabel(h(), "Confirm Quit?"));
  EXPECT_TRUE(testing::FindLabel(h(), "No!"));
  EXPECT_TRUE(testing::FindLabel(h(), "Yes"));
  EXPECT_FALSE(testing::FindButton(h(), "Yes"));

  for (auto [w, hh] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    Boot({.width = w, .height = hh});
    h().LoadScene("quitapp");
    h().Step(1);
    const auto yes = testing::FindButton(h(), "Yes");
    ASSERT_TRUE(yes);
    EXPECT_NEAR(yes->rect.width, 720.0f / 3, 0.5f);
    EXPECT_NEAR(yes->rect.height, 720.0f / 6, 0.5f);
    EXPECT_NEAR(yes->rect.x, w / 2 + 0.3f * 240, 0.5f);
    testing::SilenceAcceptBeeps();
    ASSERT_TRUE(testing::TapButton(h(), "Yes"));
    EXPECT_TRUE(testing::AcceptBeepSounds());
    EXPECT_TRUE(h().engine().quitRequested());
  }
}

TEST_F(QuitConfirmation, TheNoButtonGoesBackToTheGameList) {
  Boot({});
  Register("mainmenu", [] {});
  h().LoadScene("quitapp");
  h().Step(1);
  testing::SilenceAcceptBeeps();
  ASSERT_TRUE(testing::TapButton(h(), "No!"));  // the text-less button under the wiggling label
  EXPECT_TRUE(testing::AcceptBeepSounds());
  h().Step(1);
  EXPECT_EQ(Scene(), "mainmenu");
}

}  // namespace
}  // namespace qb
