// MyInputTest.cpp -- the input service read from a component's Update, as the menus read it: stick
// arithmetic, thresholds, one-frame edges, the escape button rules and the keyboard's escape and accept.
#include "input/MyInput.h"

#include <gtest/gtest.h>

#include <functional>

#include "input/configure.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;
using testing::Harness;
using testing::HarnessOptions;

// What the service answered during one frame's Update.
struct Seen {
  // Reader::Update fills these fields by position, so their order must match its braced list. Two
  // swapped neighbours of the same type would still compile and give wrong answers.
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool button1 = false, button1Down = false, button2Down = false, escape = false, escapeDown = false;
  bool escapeButtonDown = false, acceptDown = false;
  // These four are one-frame edges, read from AxisX1GoRight() and its siblings. The next four are
  // the held directions, and they come from GetGoRight() and its siblings despite the "Go" in
  // those names.
  bool goRight = false, goLeft = false, goUp = false, goDown = false;
  bool right = false, left = false, up = false, down = false;
  bool oneSide = false, twoSide = false;
};

// Samples the service inside Update and keeps the answers, so a test can check them once the step
// is over.
class Reader : public platform::Component {
 public:
  // Replaced as a whole on each Update, so it holds the latest frame only.
  Seen seen;
  void Update() override {
    const MyInput& in = *MyInput::Instance();
    seen = {in.AxisX1(),          in.AxisY1(),        in.AxisX2(),           in.AxisY2(),
            in.Button1(),         in.Button1Down(),   in.Button2Down(),      in.ButtonEscape(),
            in.ButtonEscapeDown(), in.EscapeButtonDown(), in.AcceptButtonDown(), in.AxisX1GoRight(),
            in.AxisX1GoLeft(),    in.AxisY1GoUp(),    in.AxisY1GoDown(),     in.GetGoRight(),
            in.GetGoLeft(),       in.GetGoUp(),       in.GetGoDown(),        in.GetOneSide(),
            in.GetTwoSide()};
  }
};

// Boot has to run before Frame, Axis or Button, because it makes the engine, the reader and the
// pad they use. A test may call it again to start over with another device class.
class MyInputTest : public ::testing::Test {
 protected:
  void Boot(const char* device) {
    // The reader belongs to the scene of the engine that is about to go, so the pointer is dropped
    // first.
    reader_ = nullptr;
    // Without this reset, make_unique would build the new Harness while the old one was still
    // alive, since the assignment frees the old one last.
    h_.reset();  // one engine at a time
    h_ = std::make_unique<Harness>(HarnessOptions{.device = device});
    // Makes the service before the first Update, where Reader dereferences it without a null
    // check.
    ASSERT_NE(MyInput::Instance(), nullptr);
    reader_ = platform::SceneObject::Create("reader")->AddComponent<Reader>();
    pad_ = testing::ConnectController(*h_);
  }
  // Steps one frame with inject run in its event step; returns what Update saw in that frame.
  Seen Frame(const std::function<void()>& inject = {}) {
    // The injection is queued, not run here. It happens in the event step of the coming frame, so
    // the Update of that same frame already sees it.
    if (inject) h_->OnNextEvents(inject);
    h_->Step();
    return reader_->seen;
  }
  // Axis and Button act at once on the pad of the latest Boot. Calling them inside a Frame lambda
  // places them in the event step.
  void Axis(SDL_GameControllerAxis axis, float v) { platform::Input::Inject::ControllerAxis(pad_, axis, v); }
  void Button(SDL_GameControllerButton b, bool down) { platform::Input::Inject::ControllerButton(pad_, b, down); }

  std::unique_ptr<Harness> h_;
  Reader* reader_ = nullptr;
  int pad_ = 0;
};

// Each stick name on its own controller axis without a dead zone, so any value can be set exactly.
constexpr const char* kRawSticks = R"(
Horizontal axis:leftx deadzone=0
Vertical axis:lefty deadzone=0
Joy5 axis:rightx deadzone=0
Joy6 axis:righty deadzone=0
Joy3 axis:lefttrigger deadzone=0
Joy4 axis:righttrigger deadzone=0
)";

// On each axis the reading with the larger magnitude wins. In the first row 0.8 beats 0.3 and
// comes out as -0.8, while -0.7 beats 0.2 and keeps its sign, because only the X reading of the
// D-pad is inverted.
TEST_F(MyInputTest, PrimaryStickTakesTheStrongerReadingWithTheDpadXInverted) {
  Boot("tv");
  ASSERT_TRUE(platform::Input::LoadBindings(kRawSticks));
  struct Case {
    float horizontal, joy5, vertical, joy6, x1, y1;
  };
  const Case cases[] = {
      {0.3f, 0.8f, 0.2f, -0.7f, -0.8f, -0.7f},  // the D-pad axes win and Joy5 counts inverted
      {0.9f, 0.2f, -0.6f, 0.1f, 0.9f, -0.6f},   // the stick wins
      {0.5f, 0.5f, 0.4f, -0.4f, -0.5f, -0.4f},  // a tie goes to the D-pad axis
      {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // All four axes are set for each row, so no reading is left over from the row before. In the
    // last row the inverted tie may give -0, which still compares as 0.
    Seen s = Frame([&] {
      Axis(SDL_CONTROLLER_AXIS_LEFTX, c.horizontal);
      Axis(SDL_CONTROLLER_AXIS_RIGHTX, c.joy5);
      Axis(SDL_CONTROLLER_AXIS_LEFTY, c.vertical);
      Axis(SDL_CONTROLLER_AXIS_RIGHTY, c.joy6);
    });
    EXPECT_NEAR(s.x1, c.x1, 1e-3) << c.horizontal << " / " << c.joy5;
    EXPECT_NEAR(s.y1, c.y1, 1e-3) << c.vertical << " / " << c.joy6;
  }
  // The triggers arrive as the second pair of axes unchanged: left 0.25 as x2, right 0.75 as y2.
  Seen s = Frame([&] {
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.25f);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.75f);
  });
  EXPECT_NEAR(s.x2, 0.25f, 1e-3);
  EXPECT_NEAR(s.y2, 0.75f, 1e-3);
}

// The X axis goes 0.45, 0.6, 0.9, -0.9. The first is short of half, the second gives state and
// edge, the third only the state, and the fourth an edge to the left.
TEST_F(MyInputTest, DirectionsNeedMoreThanHalfAndEdgesFireOnTheFirstFrameBeyondIt) {
  Boot("tv");
  ASSERT_TRUE(platform::Input::LoadBindings(kRawSticks));
  Seen s = Frame([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.45f); });
  EXPECT_FALSE(s.right);
  EXPECT_FALSE(s.goRight);
  s = Frame([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f); });
  EXPECT_TRUE(s.right);
  EXPECT_TRUE(s.goRight);
  s = Frame([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f); });  // still beyond: no new edge
  EXPECT_TRUE(s.right);
  EXPECT_FALSE(s.goRight);
  // Each direction keeps its own edge, so the stick need not rest in the middle first. The frame
  // before was not beyond the left threshold, and that is enough for goLeft.
  s = Frame([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f); });  // straight across to the other side
  EXPECT_TRUE(s.left);
  EXPECT_TRUE(s.goLeft);
  EXPECT_FALSE(s.goRight);
  // Positive Y means up. X is still at -0.9 here, which does not hold back the vertical edge.
  s = Frame([&] { Axis(SDL_CONTROLLER_AXIS_LEFTY, 0.7f); });
  EXPECT_TRUE(s.up && s.goUp);
  s = Frame([&] { Axis(SDL_CONTROLLER_AXIS_LEFTY, -0.7f); });
  EXPECT_TRUE(s.down && s.goDown);
  EXPECT_FALSE(s.goUp);
}

TEST_F(MyInputTest, HeldButtonGivesItsEdgeOnOneFrameOnly) {
  Boot("tv");
  // Collects one answer per frame, so a single comparison at the end shows the whole pattern:
  // press, held, held, release, press.
  std::vector<bool> downs;
  downs.push_back(Frame([&] { Button(SDL_CONTROLLER_BUTTON_A, true); }).button1Down);
  downs.push_back(Frame().button1Down);
  downs.push_back(Frame().button1Down);
  // The third frame's answers are still in the reader: the button reads as held although its edge
  // is over.
  EXPECT_TRUE(reader_->seen.button1);
  downs.push_back(Frame([&] { Button(SDL_CONTROLLER_BUTTON_A, false); }).button1Down);
  downs.push_back(Frame([&] { Button(SDL_CONTROLLER_BUTTON_A, true); }).button1Down);
  EXPECT_EQ(downs, (std::vector<bool>{true, false, false, false, true}));
}

// The pad is connected and its buttons really go down, so it is the device class that keeps these
// answers false. The Escape and Return keys are not held back this way, as the tests below show.
TEST_F(MyInputTest, ButtonsReadFalseOnATouchDevice) {
  Boot("touch");
  Seen s = Frame([&] {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_B, true);
    Button(SDL_CONTROLLER_BUTTON_START, true);
  });
  EXPECT_FALSE(s.button1);
  EXPECT_FALSE(s.button1Down);
  EXPECT_FALSE(s.button2Down);
  EXPECT_FALSE(s.escape);
  EXPECT_FALSE(s.escapeButtonDown);
  EXPECT_FALSE(s.acceptDown);
}

// With the shipped bindings: A feeds Submit and Fire1, B feeds Cancel and Fire2, Start only Submit and
// Back only Cancel. So during play A and B stay play buttons while Start and Back still escape.
TEST_F(MyInputTest, EscapeButtonFollowsTheMenuAndPlayRules) {
  struct Case {
    SDL_GameControllerButton button;
    bool running, escape;
  };
  // B shows the rule best: it escapes in a menu, but with a round running it is also Fire2 and
  // must not end play. A never escapes, since it feeds Submit and Fire1 but not Cancel.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_START, false, true}, {SDL_CONTROLLER_BUTTON_START, true, true},
      {SDL_CONTROLLER_BUTTON_BACK, false, true},  {SDL_CONTROLLER_BUTTON_BACK, true, true},
      {SDL_CONTROLLER_BUTTON_B, false, true},     {SDL_CONTROLLER_BUTTON_B, true, false},
      {SDL_CONTROLLER_BUTTON_A, false, false},    {SDL_CONTROLLER_BUTTON_A, true, false},
  };
  for (const Case& c : cases) {
    // A new engine for each row means the button pressed in the row before is no longer held.
    // STATE::running is static, so each row sets it explicitly.
    Boot("tv");
    STATE::running = c.running;
    Seen s = Frame([&] { Button(c.button, true); });
    EXPECT_EQ(s.escape, c.escape) << "button " << c.button << " running " << c.running;
    EXPECT_EQ(s.escapeButtonDown, c.escape) << "button " << c.button << " running " << c.running;
    // No new input: the button stays down, so the held answer remains while the edge must be gone.
    s = Frame();
    EXPECT_EQ(s.escape, c.escape);
    EXPECT_FALSE(s.escapeDown) << "held: no second edge";
  }
}

TEST_F(MyInputTest, EscapeKeyEscapesOnEveryBuildButOnlyOnItsFirstFrame) {
  for (const char* device : {"tv", "pc", "touch"}) {
    // No KeyUp is ever sent, so the restart is what lets the next device see a fresh first frame.
    Boot(device);
    EXPECT_TRUE(Frame([] { platform::Input::Inject::KeyDown(int(KeyCode::Escape)); }).escapeButtonDown) << device;
    EXPECT_FALSE(Frame().escapeButtonDown) << device;
  }
}

// Boot connects a pad for every device, so the "pc" row stands for a PC with a pad.
TEST_F(MyInputTest, AcceptIsReturnEverywhereAndButtonOneOnATvOrAPcWithAPad) {
  struct Case {
    const char* device;
    bool byReturn, byButtonA;
  };
  const Case cases[] = {{"touch", true, false}, {"pc", true, true}, {"tv", true, true}};
  for (const Case& c : cases) {
    Boot(c.device);
    EXPECT_EQ(Frame([] { platform::Input::Inject::KeyDown(int(KeyCode::Return)); }).acceptDown, c.byReturn);
    // Return is released before A goes down, so an accept in the next frame can only come from the
    // button.
    EXPECT_FALSE(Frame([] { platform::Input::Inject::KeyUp(int(KeyCode::Return)); }).acceptDown);
    EXPECT_EQ(Frame([&] { Button(SDL_CONTROLLER_BUTTON_A, true); }).acceptDown, c.byButtonA) << c.device;
    EXPECT_FALSE(Frame().acceptDown) << c.device;
  }
}

TEST_F(MyInputTest, ShouldersSplitIntoRightAndLeftGroups) {
  Boot("tv");
  struct Case {
    SDL_GameControllerButton button;
    bool oneSide, twoSide;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true, false},
                        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, true},
                        {SDL_CONTROLLER_BUTTON_X, false, true},  // Fire3 is in the left group
                        {SDL_CONTROLLER_BUTTON_Y, false, false}};
  for (const Case& c : cases) {
    Seen s = Frame([&] { Button(c.button, true); });
    EXPECT_EQ(s.oneSide, c.oneSide) << c.button;
    EXPECT_EQ(s.twoSide, c.twoSide) << c.button;
    // The engine is shared by all rows here, so the button must be released or it would still
    // count in the next one.
    Frame([&] { Button(c.button, false); });
  }
  // A trigger is an axis, not a button, yet pulled to 0.9 it counts as pressed in the right group.
  EXPECT_TRUE(Frame([&] { Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f); }).oneSide);  // Fire6
}

}  // namespace
}  // namespace qb
