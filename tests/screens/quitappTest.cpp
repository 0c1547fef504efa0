// quitappTest.cpp -- the quit confirmation on a PC and on a TV: its answers, its buttons and prompts, and the way
// back to the game list.
#include "screens/quitapp.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/input/KeyCode.h"
#include "screens/Escape.h"
#include "screens/ScreensFixture.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;
using platform::SceneRegistry::Register;

// Boots the quit scene afresh for each device, screen shape or input, gives one answer, and reads
// two results: whether the engine was asked to quit and which scene is current. The main menu is
// registered as an empty scene, so going back can be seen without building the real one. Accept
// beeps are silenced before a tap, so that a beep heard afterwards belongs to that tap.
class QuitConfirmation : public testing::ScreensFixture {};

// Quits leaves the quit scene current with a quit requested, BackToTheList changes the scene
// without one, and None does neither.
enum class Answer { Quits, BackToTheList, None };

struct QuitCase {
  const char* name;
  const char* device;
  // A function rather than a key code, so that keys and controller buttons fit in one table.
  std::function<void(testing::Harness&)> press;
  Answer answer;
};

TEST_F(QuitConfirmation, YQuitsAndNOrEscapeGoBackOnEveryDeviceAndTheControllerAnswersOnATv) {
  auto key = [](KeyCode k) { return [k](testing::Harness& h) { testing::TapKey(h, int(k)); }; };
  auto pad = [](SDL_GameControllerButton b) {
    // The controller is connected at the moment of the press, because every case boots first and
    // needs one on its own harness.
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
    // The scene change asked for by an answer is given a frame to happen.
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
  // The word is on screen only as a prompt; no button carries it.
  EXPECT_FALSE(testing::FindButton(h(), "Yes"));

  // Both shapes have 720 as the shorter side, so the button is 240 by 120 in each.
  for (auto [w, hh] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    Boot({.width = w, .height = hh});
    h().LoadScene("quitapp");
    h().Step(1);
    const auto yes = testing::FindButton(h(), "Yes");
    ASSERT_TRUE(yes);
    EXPECT_NEAR(yes->rect.width, 720.0f / 3, 0.5f);
    EXPECT_NEAR(yes->rect.height, 720.0f / 6, 0.5f);
    // The left edge lies 0.3 button widths, 72, right of the middle: 712 on the wide screen and
    // 432 on the tall one.
    EXPECT_NEAR(yes->rect.x, w / 2 + 0.3f * 240, 0.5f);
    testing::SilenceAcceptBeeps();
    ASSERT_TRUE(testing::TapButton(h(), "Yes"));
    EXPECT_TRUE(testing::AcceptBeepSounds());
    EXPECT_TRUE(h().engine().quitRequested());
  }
}

TEST_F(QuitConfirmation, TheNoButtonGoesBackToTheGameList) {
  Boot({});
  // The button loads this scene by name, so it must be registered before the tap.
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
