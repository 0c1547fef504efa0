// test1_inputTest.cpp -- what the play scene sends for the player's input: touches on the picture as game
// pixels, the keyboard as hard keys, typed characters, analog channels, and the controller on a TV.
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>

#include <cmath>

#include "PlaySceneFixture.h"
#include "input/keycodemapping.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Prefs.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;
using platform::PlatformKind;
using platform::Vector2;

class PlayInput : public testing::PlaySceneFixture {
 protected:
  // Runs frames until the next game step and returns what it sent with TOUCHINFO.
  int NextTouchInfo() {
    fake->ClearCalls();
    for (int i = 0; i < 10 && fake->CountOf(D1OP1::TOUCHINFO) == 0; ++i) harness->Step(1);
    const auto args = fake->IntArgsOf(D1OP1::TOUCHINFO);
    return args.empty() ? -2 : args.back();
  }
  std::vector<int> HardKeysOfNextStep() {
    fake->ClearCalls();
    for (int i = 0; i < 10 && fake->CountOf(D1OP1::HARDKEYS) == 0; ++i) harness->Step(1);
    return fake->IntArgsOf(D1OP1::HARDKEYS);
  }
  int Analog(int channel, float value) { return static_cast<int>(value * 100) | (channel << 24); }
};

// ---- Touches on the picture ----

// On a 1920 × 1080 landscape touch screen a 160 × 200 picture at zoom g is 10 units tall in a view of
// 2 (5 + 0.8 g) units, its top at the screen's top and centred across: so these are its pixels by hand.
struct PictureGrid {
  float pixel;  // screen pixels per game pixel
  Vector2 upperLeft;
  explicit PictureGrid(int zoom) {
    const float ppu = 1080.0f / (2 * (5 + 0.8f * static_cast<float>(zoom)));
    pixel = 10 * ppu / 200;
    upperLeft = {960 - 80 * pixel, 1080};
  }
  Vector2 Centre(int x, int y) const {  // pointer coordinates of the middle of game pixel (x, y)
    return {upperLeft.x + (static_cast<float>(x) + 0.5f) * pixel, upperLeft.y - (static_cast<float>(y) + 0.5f) * pixel};
  }
};

TEST_F(PlayInput, ATouchBecomesTheGamePixelUnderItAtEveryZoomStep) {
  for (int zoom : {0, 3}) {
    SCOPED_TRACE(zoom);
    Boot({.width = 1920, .height = 1080, .device = "touch", .platform = PlatformKind::Android});
    game->SetLandscapeZoomSize(zoom);
    Play();
    const PictureGrid grid(zoom);
    testing::TouchBegin(h(), 1, grid.Centre(0, 0));
    EXPECT_EQ(NextTouchInfo(), 0);
    testing::TouchMove(h(), 1, grid.Centre(1, 1));
    EXPECT_EQ(NextTouchInfo(), 1 + 1000 * 1);
    testing::TouchMove(h(), 1, grid.Centre(159, 137));
    EXPECT_EQ(NextTouchInfo(), 159 + 1000 * 137);
  }
}

TEST_F(PlayInput, TwoFingersOrATouchBesideThePictureSendNoTouch) {
  Boot({.width = 1920, .height = 1080, .device = "touch", .platform = PlatformKind::Android});
  game->SetLandscapeZoomSize(0);
  Play();
  testing::TouchBegin(h(), 1, {100, 500});  // left of the picture (it starts at x 528)
  EXPECT_EQ(NextTouchInfo(), -1);
  EXPECT_EQ(test1::numTouches, 0);
  testing::TouchMove(h(), 1, {900, 500});
  testing::TouchBegin(h(), 2, {1000, 500});
  EXPECT_EQ(NextTouchInfo(), -1);
  EXPECT_EQ(test1::numTouches, 2);
}

TEST_F(PlayInput, APositionOfferedByATouchControlIsSentInGamePixelsForOneStep) {
  Boot({});
  Play();
  STATE::otherTouchInputAvailable = true;
  STATE::otherTouchInputXY = {0.5f, 0.25f};
  EXPECT_EQ(NextTouchInfo(), 80 + 1000 * 50);
  EXPECT_EQ(NextTouchInfo(), -1);
}

TEST_F(PlayInput, OnAPcTheHeldMouseButtonTouchesThePicture) {
  Boot({});
  Play();
  // 160 × 200 on 1280 × 720: 576 px wide from x 352, 3.6 px a game pixel, top at 720.
  testing::PointerDown(h(), {352 + 10.5f * 3.6f, 720 - 20.5f * 3.6f});
  EXPECT_EQ(NextTouchInfo(), 10 + 1000 * 20);
  testing::PointerUp(h(), {352 + 10.5f * 3.6f, 720 - 20.5f * 3.6f});
  h().Step(1);
  EXPECT_EQ(NextTouchInfo(), -1);
}

// ---- Keyboard ----

struct KeyCase {
  KeyCode key;
  int bit;
};
constexpr KeyCase kDefaultKeys[] = {
    {KeyCode::LeftArrow, HARDKEY::LEFT},    {KeyCode::RightArrow, HARDKEY::RIGHT}, {KeyCode::UpArrow, HARDKEY::UP},
    {KeyCode::DownArrow, HARDKEY::DOWN},    {KeyCode::LeftControl, HARDKEY::FIRE1}, {KeyCode::Space, HARDKEY::FIRE2},
};

TEST_F(PlayInput, HeldKeysBecomeHardKeysOnEveryDeviceClass) {
  for (const char* device : {"pc", "touch", "tv"}) {
    SCOPED_TRACE(device);
    Boot({.device = device});
    Play();
    for (const KeyCase& c : kDefaultKeys) {
      testing::KeyDown(h(), int(c.key));
      EXPECT_EQ(HardKeysOfNextStep(), std::vector<int>{c.bit}) << platform::KeyName(int(c.key));
      testing::KeyUp(h(), int(c.key));
      h().Step(1);
    }
    testing::KeyDown(h(), int(KeyCode::LeftArrow));
    testing::KeyDown(h(), int(KeyCode::Space));
    EXPECT_EQ(HardKeysOfNextStep(), std::vector<int>{HARDKEY::LEFT | HARDKEY::FIRE2});
  }
}

TEST_F(PlayInput, ARemappedKeyDrivesItsHardKeyAndTheOldKeyNoLonger) {
  Boot({});
  platform::Prefs::SetInt("kcFire1", int(KeyCode::A));
  Play();
  testing::KeyDown(h(), int(KeyCode::A));
  EXPECT_EQ(HardKeysOfNextStep(), std::vector<int>{HARDKEY::FIRE1});
  testing::KeyUp(h(), int(KeyCode::A));
  testing::KeyDown(h(), int(KeyCode::LeftControl));
  h().Step(1);
  EXPECT_EQ(HardKeysOfNextStep(), std::vector<int>{0});
}

TEST_F(PlayInput, ABitSetBetweenStepsReachesTheNextStepAndIsThenCleared) {
  Boot({});
  Play();
  h().Step(1);  // rate 30 at 60 frames: this frame stepped, the next one will not
  STATE::hardkeys |= HARDKEY::UP;  // what a touch button's tap does
  EXPECT_EQ(HardKeysOfNextStep(), std::vector<int>{HARDKEY::UP});
  EXPECT_EQ(HardKeysOfNextStep(), std::vector<int>{0});
}

// ---- Typed characters and analog channels ----

TEST_F(PlayInput, ATypedCharacterIsSentOnceAndOneTypedDuringTheFreezeIsSentAfterIt) {
  Boot({});
  Play();
  fake->ClearCalls();
  testing::TypeText(h(), "qz");
  h().Step(2);
  EXPECT_EQ(fake->IntArgsOf(D1OP1::UNICODE), std::vector<int>{'q'});

  test1::temporarilyDeactivateTouches = 0.5f;
  fake->ClearCalls();
  testing::TypeText(h(), "x");
  h().Step(10);
  EXPECT_TRUE(fake->IntArgsOf(D1OP1::UNICODE).empty());
  h().Step(30);
  EXPECT_EQ(fake->IntArgsOf(D1OP1::UNICODE), std::vector<int>{'x'});
}

TEST_F(PlayInput, ATypedCharacterIsSentAsItsCodePointAndNeverAsAnIntent) {
  struct Case {
    const char* typed;
    std::vector<int> sent;
  };
  const Case cases[] = {
      {"\xC3\xA9", {0xE9}},            // é, two bytes
      {"\xE2\x82\xAC", {0x20AC}},      // €, three bytes
      {"\xF0\x9F\x99\x82", {0x1F642}},  // an emoji, four bytes
      {"\xCE\x84", {}},                // U+0384 is 900, the accept intent's code
  };
  Boot({});
  Play();
  for (const Case& c : cases) {
    fake->ClearCalls();
    testing::TypeText(h(), c.typed);
    h().Step(2);
    EXPECT_EQ(fake->IntArgsOf(D1OP1::UNICODE), c.sent) << c.typed;
  }
}

TEST_F(PlayInput, WhatIsTypedWhilePausedNeverReachesTheGame) {
  Boot({});
  Play();
  testing::TapKey(h(), int(KeyCode::Escape));
  ASSERT_FALSE(STATE::running);
  testing::TypeText(h(), "r");  // a pause menu's key, say
  h().Step(2);
  testing::TapKey(h(), int(KeyCode::Escape));
  ASSERT_TRUE(STATE::running);
  fake->ClearCalls();
  h().Step(40);  // past the freeze
  EXPECT_GT(fake->CountOf(D1OP1::ONEFRAME), 0);
  EXPECT_TRUE(fake->IntArgsOf(D1OP1::UNICODE).empty());
}

TEST_F(PlayInput, AnalogChannelsAreSentOnceEachAndUnknownChannelsIgnored) {
  Boot({});
  Play();
  fake->ClearCalls();
  test1::SetAnalogChannel(4, 0.5f);
  test1::SetAnalogChannel(-1, 0.5f);
  test1::SetAnalogChannel(3, 0.75f);
  test1::SetAnalogChannel(0, 0.5f);
  h().Step(2);
  EXPECT_EQ(fake->IntArgsOf(D1OP1::ANALOG), (std::vector<int>{Analog(0, 0.5f), Analog(3, 0.75f)}));
}

// ---- The controller on a TV ----

class PlayInputTv : public PlayInput {
 protected:
  void BootTv(const std::string& sku) {
    Boot({.width = 1920, .height = 1080, .device = "tv"}, 160, 200, sku);
    Play();
    pad = testing::ConnectController(h());
    h().Step(1);
  }
  int pad = 0;
};

TEST_F(PlayInputTv, TheStickAndButtonsGiveHardKeysAndShouldersWorkQrvFlippers) {
  struct Case {
    const char* sku;
    SDL_GameControllerAxis axis;
    float value;
    int bit;
  };
  const Case cases[] = {
      {"glim", SDL_CONTROLLER_AXIS_LEFTX, -1, HARDKEY::LEFT},
      {"glim", SDL_CONTROLLER_AXIS_LEFTX, 1, HARDKEY::RIGHT},
      {"glim", SDL_CONTROLLER_AXIS_LEFTY, -1, HARDKEY::UP},
      {"glim", SDL_CONTROLLER_AXIS_RIGHTX, 1, 0},
      {"glim", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, 0},
      {"qrv", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, HARDKEY::LEFT},
      {"qrv", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, HARDKEY::RIGHT},
      {"qrv", SDL_CONTROLLER_AXIS_LEFTX, 1, HARDKEY::RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sku) + " axis " + std::to_string(c.axis) + " at " + std::to_string(c.value));
    BootTv(c.sku);
    testing::ControllerAxis(h(), pad, c.axis, c.value);
    h().Step(1);
    const auto keys = HardKeysOfNextStep();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), c.bit);
  }
  BootTv("glim");
  testing::ControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_A, true);
  testing::ControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_B, true);
  h().Step(1);
  const auto keys = HardKeysOfNextStep();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back(), HARDKEY::FIRE1 | HARDKEY::FIRE2);
}

TEST_F(PlayInputTv, ButtonPressEdgesSendTheFourActionIntentsInOrder) {
  BootTv("glim");
  fake->ClearCalls();
  testing::ControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_Y, true);
  testing::ControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_A, true);
  testing::ControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_X, true);
  testing::ControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_B, true);
  h().Step(5);  // held: only the first frame is an edge
  EXPECT_EQ(fake->IntArgsOf(D1OP1::UNICODE), (std::vector<int>{911, 912, 913, 914}));
}

TEST_F(PlayInputTv, MoxtidesSecondStickDrivesChannelOneBeyondItsDeadZone) {
  struct Case {
    float raw;     // the controller's axis; the named axis rescales past its own dead zone of 0.2
    int expected;  // ANALOG argument; -1 for nothing sent
  };
  // raw 1.0 → 1.0 → ((1 - 0.2) / 0.8)² = 1; raw 0.84 → 0.8 → 0.5625; raw 0.3 → 0.125, inside the dead zone.
  const Case cases[] = {{1.0f, 100 | 1 << 24}, {-0.84f, 56 | 1 << 24}, {0.3f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    BootTv("moxtide");
    testing::ControllerAxis(h(), pad, SDL_CONTROLLER_AXIS_RIGHTY, c.raw);
    fake->ClearCalls();
    h().Step(1);
    const auto sent = fake->IntArgsOf(D1OP1::ANALOG);
    if (c.expected < 0) {
      EXPECT_TRUE(sent.empty());
    } else {
      EXPECT_EQ(sent, std::vector<int>{c.expected});
    }
  }
}

// A PC reads a plugged-in pad as a TV does; a touch device's controls are on its screen.
TEST_F(PlayInput, ControllerRoutinesRunOnAPcWithAPadButNotOnATouchDevice) {
  for (auto [device, read] : {std::pair{"pc", true}, std::pair{"touch", false}}) {
    Boot({.device = device}, 160, 200, "moxtide");
    Play();
    const int pad = testing::ConnectController(h());
    testing::ControllerAxis(h(), pad, SDL_CONTROLLER_AXIS_RIGHTY, 1);
    testing::ControllerAxis(h(), pad, SDL_CONTROLLER_AXIS_LEFTX, 1);
    h().Step(1);
    fake->ClearCalls();
    h().Step(4);
    EXPECT_EQ(!fake->IntArgsOf(D1OP1::ANALOG).empty(), read) << device;
    bool right = false;
    for (int keys : fake->IntArgsOf(D1OP1::HARDKEYS)) right |= (keys & HARDKEY::RIGHT) != 0;
    EXPECT_EQ(right, read) << device;
  }
}

}  // namespace
}  // namespace qb
