// criticalerrorTest.cpp -- the critical-error screen: a refused handshake ends there, and without a stored text
// the error is unspecified.
#include "screens/criticalerror.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "screens/ScreensFixture.h"
#include "screens/loading.h"
#include "support/GuiQuery.h"

namespace qb {
namespace {

// Reaches the critical-error scene in two ways: through a reload whose version query is answered
// with an error, and by loading it directly with no error text set beforehand.
class CriticalError : public testing::ScreensFixture {};

TEST_F(CriticalError, ALibraryThatRefusesTheHandshakeEndsOnTheCriticalErrorScreen) {
  Boot({});
  UseFakeGames({});
  // This answer comes back word for word as the last line of the label, below the name of the call
  // that failed.
  fake->Answer(D1OP1::GETVERSION, "err:table mismatch");
  loading::TriggerReloadAllGames();
  ASSERT_TRUE(StepUntilScene("criticalerror"));
  // Ten more frames would reveal a screen that moves on by itself.
  h().Step(10);
  EXPECT_EQ(Scene(), "criticalerror") << "it offers no way out";
  EXPECT_TRUE(testing::FindLabel(h(), "Critical Error:\nD1OP1.GETVERSION FAILED\nerr:table mismatch"));
  EXPECT_EQ(platform::Camera::main()->backgroundColor, (platform::Color{0.5f, 0, 0, 1}));
  EXPECT_EQ(testing::FindLabel(h(), "Critical Error:\nD1OP1.GETVERSION FAILED\nerr:table mismatch")->tint,
            (platform::Color{1, 1, 0, 1}));
}

TEST_F(CriticalError, WithoutAStoredTextTheErrorIsUnspecified) {
  Boot({});
  h().LoadScene("criticalerror");
  h().Step(1);
  EXPECT_TRUE(testing::FindLabel(h(), "Critical Error:\nunspecified error"));
}

}  // namespace
}  // namespace qb
