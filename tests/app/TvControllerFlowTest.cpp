// TvControllerFlowTest.cpp -- a TV-class run driven only by a game controller, SDL's virtual one read through
// SDL's own events as hardware would be: start → loading → the list → down → A → game options → play →
// Back pauses → B leaves to the list → B asks to quit → B stays → B, then A quits; and what the
// preferences store then holds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/RegisterScenes.h"
#include "bridge/dispatcher1.h"
#include "persistence/Statistics.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "play/STATE.h"
#include "screens/mainmenu.h"
#include "support/Harness.h"

namespace qb {
namespace {

class TvControllerFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual TV Pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
  }
  void TearDown() override {
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // Down for one frame, up the next; then a frame for what it started.
  void Press(testing::Harness& h, SDL_GameControllerButton button) {
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr) << "the app opened the controller";
    SDL_JoystickSetVirtualButton(stick, button, 1);
    h.Step(1);
    SDL_JoystickSetVirtualButton(stick, button, 0);
    h.Step(2);
  }
  static bool StepUntil(testing::Harness& h, const std::string& scene, int frames = 20) {
    for (int i = 0; i < frames && platform::SceneManager::ActiveSceneName() != scene; ++i) h.Step(1);
    return platform::SceneManager::ActiveSceneName() == scene;
  }
  int device = -1;
  platform::Log::Capture log;
};

TEST_F(TvControllerFlow, AControllerAloneChoosesPlaysLeavesAndQuits) {
  testing::Harness h({.width = 1920, .height = 1080, .device = "tv"});
  app::RegisterScenes();
  ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH));
  const int boots = Statistics::BootCount();
  h.LoadScene("zeroscene");
  ASSERT_TRUE(StepUntil(h, "mainmenu"));
  h.Step(2);
  dispatcher1::set_currentgameindex(0);

  Press(h, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(dispatcher1::currentgameindex(), 1);
  const std::string sku = dispatcher1::currentgamesku();
  Press(h, SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(StepUntil(h, "test1")) << "through game options";
  h.Step(30);
  EXPECT_TRUE(STATE::running);

  Press(h, SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_FALSE(STATE::running) << "paused";
  Press(h, SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(StepUntil(h, "mainmenu")) << "left to the list";

  Press(h, SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(StepUntil(h, "quitapp"));
  Press(h, SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(StepUntil(h, "mainmenu")) << "No";
  Press(h, SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(StepUntil(h, "quitapp"));
  Press(h, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(h.engine().quitRequested()) << "Yes";

  h.engine().Shutdown();
  EXPECT_EQ(Statistics::BootCount(), boots + 1);
  EXPECT_EQ(Statistics::GetNumLaunches(sku), 1);
  EXPECT_EQ(Statistics::MainmenuVisits(), 3);
  EXPECT_TRUE(platform::Prefs::HasKey(mainmenu::s_ScrollPositionKey));
}

}  // namespace
}  // namespace qb
