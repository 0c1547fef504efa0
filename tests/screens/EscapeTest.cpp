// EscapeTest.cpp -- the shared back handling and its destination rule.
#include "screens/Escape.h"

#include <gtest/gtest.h>

#include "platform/input/KeyCode.h"
#include "platform/scene/SceneObject.h"
#include "screens/ScreensFixture.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;
using platform::SceneRegistry::Register;

class BackHandling : public testing::ScreensFixture {};

// Every Escape sets the destination back to the main menu when created; a screen wanting another sets it after.
TEST_F(BackHandling, BackLeadsToTheMainMenuUnlessTheScreenSetsItsDestinationAfterAddingEscape) {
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

}  // namespace
}  // namespace qb
