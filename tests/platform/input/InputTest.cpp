// InputTest.cpp -- keys, typed text, pointer, touches and named axes, fed through SDL events.
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/device/Screen.h"
#include "platform/input/InputBindings.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"
#include "support/HarnessInput.h"

namespace qb::platform {
namespace {

namespace Inject = Input::Inject;

// Input and Screen keep their state in statics, so each test resets it before and after itself and
// nothing leaks into the next one. The expected pointer and touch positions below rest on the 640
// by 480 screen set here.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStaticStateForTests();
    Screen::SetSize(640, 480);
  }
  void TearDown() override { ResetStaticStateForTests(); }

  // One engine frame's input step: edges cleared, the events, then the named axes.
  static void Frame(const std::function<void()>& events = [] {}) {
    // Clearing has to come first: after the events it would wipe the very edges the tests read
    // once Frame has returned. Without an argument, Frame just lets one frame pass.
    Input::BeginFrame();
    events();
    Input::EndEvents();
  }

  // Builds the event from zero and fills in only what these tests need. It is static so that
  // lambdas without a capture can call it.
  static SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndRepeatsAreNotNewPresses) {
  // SDL's key code is translated to the engine's own number: KeyCode::LeftArrow and the plain 276
  // read the same key.
  Frame([] { Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT)); });
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKey(276));

  // SDL sends a held key again as a KEYDOWN with the repeat flag. Without a look at the flag, each
  // of these would count as a new press.
  Frame([] { Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT, true)); });
  EXPECT_FALSE(Input::GetKeyDown(276));
  EXPECT_TRUE(Input::GetKey(276));

  Frame([] { Input::HandleEvent(KeyEvent(SDL_KEYUP, SDLK_LEFT)); });
  EXPECT_TRUE(Input::GetKeyUp(276));
  EXPECT_FALSE(Input::GetKey(276));

  // The release edge is gone after one frame without events.
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(276));
}

// Each thing going down counts once; holding, repeating, releasing and moving do not.
TEST_F(InputTest, PressCountGrowsByOneForEachKeyButtonAndTouchGoingDown) {
  EXPECT_EQ(Input::pressCount(), 0u);
  // Connecting a pad is not a press: the count of 4 below is the key, the mouse button, the pad
  // button and the touch, while the repeated key adds nothing.
  const int pad = Inject::ControllerConnect("pad");
  Frame([&] {
    Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT, true));
    Inject::PointerButton(0, true);
    Inject::ControllerButton(pad, SDL_CONTROLLER_BUTTON_A, true);
    Inject::TouchBegin(7, {10, 10});
  });
  EXPECT_EQ(Input::pressCount(), 4u);
  // Releases everything pressed above and moves the touch; the total has to stay at 4, as it
  // counts presses and not what is held.
  Frame([&] {
    Input::HandleEvent(KeyEvent(SDL_KEYUP, SDLK_LEFT));
    Inject::PointerButton(0, false);
    Inject::ControllerButton(pad, SDL_CONTROLLER_BUTTON_A, false);
    Inject::TouchMove(7, {20, 20});
    Inject::TouchEnd(7, {20, 20});
  });
  EXPECT_EQ(Input::pressCount(), 4u);
}

// Edges are kept apart from the held state. Comparing only the state at the end of two frames
// would miss this tap, since the key is up in both.
TEST_F(InputTest, KeyTappedWithinOneFrameReportsBothEdges) {
  Frame([] {
    Inject::KeyDown('x');
    Inject::KeyUp('x');
  });
  EXPECT_TRUE(Input::GetKeyDown('x'));
  EXPECT_TRUE(Input::GetKeyUp('x'));
  EXPECT_FALSE(Input::GetKey('x'));
}

// Return arrives as "\r" and Backspace as "\b", placed among the typed characters in the order of
// the events. The repeated Backspace adds a second "\b", although a repeat is no new key press.
TEST_F(InputTest, TypedTextKeepsOrderAndCarriesReturnAndBackspace) {
  Frame([] {
    Inject::Text("hé");
    Inject::KeyDown(13);
    Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true));  // held Backspace deletes again
    Inject::Text("€");
  });
  EXPECT_EQ(Input::inputString(), "hé\r\b\b€");
  // Typed text belongs to its own frame, and the next one starts with an empty string.
  Frame();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, LongTypedTextSurvivesSplittingIntoEvents) {
  std::string text;
  // An SDL2 text event holds 31 bytes and a terminator. A plain cut after 31 bytes would fall
  // inside the sixteenth two-byte "ü", so the split has to keep to character bounds.
  for (int i = 0; i < 20; ++i) text += "ü";  // 40 bytes: more than one SDL text event holds
  Frame([&] { Inject::Text(text); });
  EXPECT_EQ(Input::inputString(), text);
}

// Text that is not UTF-8 has no character bound to cut at: it is dropped with a line, and what follows is typed.
TEST_F(InputTest, TypedTextThatIsNotUtf8IsDroppedWhole) {
  // Three ways to be wrong: 40 continuation bytes with no lead byte, a byte UTF-8 never uses after
  // good letters, and a lead byte at the very end of a long text. The good letters go too, because
  // only "ü" is expected.
  for (const std::string& bad : {std::string(40, '\x80'), std::string("ok\xff"), std::string(40, 'a') + "\xc3"}) {
    // A new capture for each text, so a line logged for an earlier one cannot satisfy the check.
    Log::Capture log;
    Frame([&] {
      Inject::Text(bad);
      Inject::Text("ü");
    });
    EXPECT_EQ(Input::inputString(), "ü") << Log::Printable(bad);
    EXPECT_TRUE(log.Contains("is not UTF-8; dropped")) << Log::Printable(bad);
  }
}

TEST_F(InputTest, PointerHasItsOriginAtTheBottomLeft) {
  Frame([] {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 30;  // SDL counts from the top
    Input::HandleEvent(e);
  });
  // The y axis is turned over with the screen height: 480 - 30 = 450.
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 450}));

  // A button event brings its own position, so the pointer moves to (10, 480 - 470) with no motion
  // event before it. SDL's right button becomes number 1 here, also readable as the key Mouse1.
  Frame([] {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 470;
    Input::HandleEvent(e);
  });
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{10, 10}));
}

TEST_F(InputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
  Frame([] {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes from a touch with this id. Taking them in as well would
    // report one finger twice.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    Input::HandleEvent(e);
  });
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
  Frame([] {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window counted from the top left: 0.25 * 640
    // = 160, and (1 - 0.25) * 480 = 360 from the bottom. Its id 77 is not passed on; the app sees
    // finger 0.
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    Input::HandleEvent(e);
  });
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{160, 360}));
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // Inject takes pixels from the bottom left. From (160, 360) to (170, 350) the change is (10,
  // -10), compared with a small tolerance for rounding.
  Frame([] { Inject::TouchMove(77, {170, 350}); });
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 10, 1e-3);
  EXPECT_NEAR(Input::GetTouch(0).deltaPosition.y, -10, 1e-3);

  // With no event the touch stays where it is, and its change has to fall back to zero instead of
  // keeping the last move.
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));

  // An ended touch stays in the list for this one frame, so the app can see the phase Ended, and
  // is dropped in the next.
  Frame([] { Inject::TouchEnd(77, {170, 350}); });
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// A move in the frame of the touch's start updates the position but not the phase; otherwise the
// app would never see this touch begin.
TEST_F(InputTest, TouchBeganAndMovedInOneFrameStaysBegan) {
  Frame([] {
    Inject::TouchBegin(5, {10, 10});
    Inject::TouchMove(5, {20, 10});
  });
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{20, 10}));
}

TEST_F(InputTest, FingerIdsAreTheLowestFreeNumbers) {
  Frame([] {
    Inject::TouchBegin(900, {1, 1});
    Inject::TouchBegin(901, {2, 2});
  });
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // Ending 900 and beginning 902 take separate frames, because the ended touch is still listed,
  // with its id, during the frame it ends in.
  Frame([] { Inject::TouchEnd(900, {1, 1}); });
  Frame([] { Inject::TouchBegin(902, {3, 3}); });
  ASSERT_EQ(Input::touchCount(), 2);
  // The list is in order of arrival, not of id: 901 keeps id 1 and moves to the front, and 902
  // comes after it with the freed id 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputTest, LosingTheAppCancelsEveryTouch) {
  Frame([] {
    Inject::TouchBegin(1, {1, 1});
    Inject::TouchBegin(2, {2, 2});
  });
  // Canceled touches are listed for one more frame like ended ones, so the app can tell a cancel
  // from a finger lifted on purpose.
  Frame([] { Inject::TouchCancelAll(); });
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseBecomesOneFingerWhenAskedTo) {
  Frame([] {
    Inject::PointerMove({50, 60});
    Inject::PointerButton(0, true);
  });
  EXPECT_EQ(Input::touchCount(), 0);  // not a finger by default
  // The button is let go before the setting changes, so that the next press is a new one and can
  // begin a touch.
  Frame([] { Inject::PointerButton(0, false); });

  Input::SetMouseIsFinger(true);
  Frame([] { Inject::PointerButton(0, true); });
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
  // The press carries no position of its own; the touch begins where the pointer was last moved
  // to, two frames ago.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{50, 60}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // still a mouse button too

  Frame([] { Inject::PointerMove({55, 60}); });
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 0}));

  Frame([] { Inject::PointerButton(0, false); });
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame([] { Inject::PointerMove({70, 60}); });
  EXPECT_EQ(Input::touchCount(), 0);  // moving with the button up is no touch
}

// A small set of axes, so that these tests do not depend on the default bindings. A minus in front
// of a source makes it push the axis towards -1, and the blank first line is skipped.
constexpr const char* kSmallAxes = R"(
Horizontal axis:leftx button:dpright -button:dpleft key:right -key:left deadzone=0.2
Fire1 button:a
)";

TEST_F(InputTest, AxisAppliesTheDeadZoneAndRescalesTheRest) {
  ASSERT_TRUE(Input::LoadBindings(kSmallAxes));
  int pad = Inject::ControllerConnect("Pad");
  struct Case {
    float stick, axis, raw;
  };
  // With a dead zone of 0.2 the axis is (size - 0.2) / 0.8 with the sign kept: 0.6 gives 0.4 / 0.8
  // = 0.5, 0.2 and 0.1 give 0, and -1 stays -1. The raw value skips this step.
  const Case cases[] = {{0.1f, 0, 0.1f}, {0.2f, 0, 0.2f}, {0.6f, 0.5f, 0.6f}, {-1, -1, -1}};
  for (const Case& c : cases) {
    Frame([&] { Inject::ControllerAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, c.stick); });
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.axis, 1e-3) << c.stick;
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.raw, 1e-3) << c.stick;
  }
}

TEST_F(InputTest, DpadAndKeysFeedHorizontalAndTheStrongestSourceWins) {
  ASSERT_TRUE(Input::LoadBindings(kSmallAxes));
  int pad = Inject::ControllerConnect("Pad");
  Frame([&] { Inject::ControllerAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0.3f); });
  EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.3f, 1e-3);

  // The stick is still at 0.3 here. The result is -1 and not -0.7, so sources are not added up:
  // the one furthest from zero decides.
  Frame([&] { Inject::ControllerButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); });
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);

  // The D-pad and the stick go back to rest in the same frame, which leaves the key as the only
  // source.
  Frame([&] {
    Inject::ControllerButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Inject::ControllerAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Inject::KeyDown(static_cast<int>(KeyCode::RightArrow));
  });
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
}

TEST_F(InputTest, ButtonPressesPastHalfWithOneFrameEdges) {
  ASSERT_TRUE(Input::LoadBindings(kSmallAxes));
  int pad = Inject::ControllerConnect("Pad");
  Frame([&] { Inject::ControllerAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0.45f); });
  EXPECT_FALSE(Input::GetButton("Horizontal"));

  // Both the size and the kind of value matter: -0.55 presses although it is negative, and
  // although the dead zone would bring it down to 0.35 / 0.8 = 0.4375. The threshold of one half
  // is therefore held against the raw value.
  Frame([&] { Inject::ControllerAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -0.55f); });
  EXPECT_TRUE(Input::GetButton("Horizontal"));
  EXPECT_TRUE(Input::GetButtonDown("Horizontal"));

  Frame();
  EXPECT_TRUE(Input::GetButton("Horizontal"));
  EXPECT_FALSE(Input::GetButtonDown("Horizontal"));

  Frame([&] { Inject::ControllerAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0); });
  EXPECT_TRUE(Input::GetButtonUp("Horizontal"));
  EXPECT_FALSE(Input::GetButton("Horizontal"));
}

TEST_F(InputTest, DisconnectingAControllerReleasesItsButtons) {
  ASSERT_TRUE(Input::LoadBindings(kSmallAxes));
  int pad = Inject::ControllerConnect("Pad One");
  Inject::ControllerConnect("Pad Two");
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad One", "Pad Two"}));
  Frame([&] { Inject::ControllerButton(pad, SDL_CONTROLLER_BUTTON_A, true); });
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  // A pad button is also a key with its own number, besides feeding the named axes.
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0));

  // The pad goes away with its button held and no release event. Input has to make the release
  // itself, or Fire1 would stay pressed. The other pad keeps its place in the list.
  Frame([&] { Inject::ControllerDisconnect(pad); });
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad Two"}));
}

// The real path: SDL's own controller events from a virtual device, opened and read as hardware would be.
TEST_F(InputTest, VirtualControllerThroughSdlEvents) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  int index = testing::AttachVirtualController("Virtual Pad");
  ASSERT_GE(index, 0) << SDL_GetError();
  // The update lets SDL look at the virtual device and queue its events, and the loop then hands
  // on all that is waiting. Without the update a change made to the device might not be seen in
  // this frame.
  auto pump = [] {
    SDL_JoystickUpdate();
    for (SDL_Event e; SDL_PollEvent(&e);) Input::HandleEvent(e);
  };
  // The first pump delivers the event for the new device, and Input opens the pad in answer.
  Frame(pump);
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Virtual Pad"}));

  // SDL finds a joystick by instance id only while it is open, so a null here would mean that
  // Input never opened it. The attach call gave a device index, which has to be turned into the
  // instance id first.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));  // Input opened it
  ASSERT_NE(stick, nullptr);
  // The lowest 16-bit value is the stick fully up, since SDL counts up as negative. Vertical is
  // expected at +1, so the binding turns the sign round.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // stick pushed up
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  Frame(pump);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1);
  // One button feeds two names in the default bindings, and both get their edge in the same frame.
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetButtonDown("Submit"));

  SDL_JoystickDetachVirtual(index);
  Frame(pump);
  EXPECT_TRUE(Input::GetJoystickNames().empty());
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  // SDL counts the starts of a subsystem, so this balances the call at the top of the test.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A pad the database does not know is reported and not read.
TEST_F(InputTest, APadWithoutAControllerMappingIsReportedAndNotRead) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  // A joystick of unknown type with just four buttons gives SDL no controller mapping to go by.
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.nbuttons = 4;
  desc.name = "Odd Stick";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  Log::Capture log;
  Frame([] {
    SDL_JoystickUpdate();
    for (SDL_Event e; SDL_PollEvent(&e);) Input::HandleEvent(e);
  });
  EXPECT_TRUE(Input::GetJoystickNames().empty());
  EXPECT_TRUE(log.Contains("has no controller mapping and is not read; add one with --controller-mappings FILE"));
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The file's mappings for this platform reach the database; other platforms' lines and comments are skipped.
TEST_F(InputTest, AMappingFileAddsItsPadsToTheControllerDatabase) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  const char* guid = "03000000aaaa0000bbbb000000000000";
  const std::string path = ::testing::TempDir() + "/mappings.txt";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before it is read. The second line names the platform the test runs on, which keeps it valid
  // on each of them.
  std::ofstream(path) << "# pads of ours\n"
                      << guid << ",House Pad,a:b3,b:b0,platform:" << SDL_GetPlatform() << ",\n"
                      << "03000000cccc0000dddd000000000000,Other Pad,a:b1,platform:Nowhere,\n";
  Log::Capture log;
  // The result is the number of mappings added: 1 of the three lines.
  EXPECT_EQ(Input::AddControllerMappingsFromFile(path), 1);
  EXPECT_TRUE(log.Contains("INPUT: 1 controller mappings from '" + path + "'"));
  // Asks SDL itself, to show that the mapping reached its database. SDL allocates the text and the
  // caller has to free it with SDL_free.
  char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(std::string(mapping).find("House Pad,a:b3,b:b0"), std::string::npos) << mapping;
  SDL_free(mapping);

  // A file that cannot be read gives -1, which keeps it apart from a file that holds no mapping
  // for this platform.
  EXPECT_EQ(Input::AddControllerMappingsFromFile(path + ".missing"), -1);
  EXPECT_TRUE(log.Contains("INPUT: controller mappings '" + path + ".missing' not read"));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(InputTest, BadBindingLinesAreLoggedAndSkipped) {
  Log::Capture capture;
  // Loading succeeds in spite of the errors: each bad word is logged and passed over by itself,
  // and the line still makes the axis Fire1 from what is left.
  ASSERT_TRUE(Input::LoadBindings(
      "Fire1 button:a axis:sideways key:nosuchkey deadzone=2 button:touchpad\nFire1 button:b\n"));
  EXPECT_TRUE(capture.Contains("INPUT: axes line 1: unknown source 'axis:sideways'"));
  EXPECT_TRUE(capture.Contains("INPUT: axes line 1: button 'button:touchpad' has no key number"));
  EXPECT_TRUE(capture.Contains("INPUT: axes line 1: unknown source 'key:nosuchkey'"));
  EXPECT_TRUE(capture.Contains("INPUT: axes line 1: bad dead zone 'deadzone=2'"));
  EXPECT_TRUE(capture.Contains("INPUT: axes line 2: 'Fire1' is bound already"));

  int pad = Inject::ControllerConnect("Pad");
  Frame([&] { Inject::ControllerButton(pad, SDL_CONTROLLER_BUTTON_B, true); });
  EXPECT_FALSE(Input::GetButton("Fire1"));  // the second line was dropped, not merged

  // A text that names no axis at all counts as a failed load.
  EXPECT_FALSE(Input::LoadBindings("# nothing here\n"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_EQ(Input::GetAxis("Nope"), 0);
  // Asked for twice on purpose: an unknown axis reads as 0 each time, but is logged only once.
  EXPECT_EQ(Input::GetAxis("Nope"), 0);
  EXPECT_EQ(capture.Count("INPUT: Unknown axis 'Nope'"), 1);
}

TEST_F(InputTest, ShippedBindingsMatchTheBuiltInCopy) {
  std::ifstream file(std::string(QB_SOURCE_DIR) + "/resources/Input/axes.txt");
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  Log::Capture capture;
  axes::Bindings shipped = axes::ParseBindings(text.str());
  axes::Bindings builtIn = axes::ParseBindings(axes::DefaultBindingsText());
  // The message after << is only built when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
  ASSERT_EQ(shipped.axes.size(), builtIn.axes.size());
  // Axes and their sources are compared place by place, so the two copies have to agree in order
  // as well as in content. The size checks are ASSERTs because the loops index both lists.
  for (size_t i = 0; i < shipped.axes.size(); ++i) {
    const auto& a = shipped.axes[i];
    const auto& b = builtIn.axes[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.deadZone, b.deadZone) << a.name;
    ASSERT_EQ(a.sources.size(), b.sources.size()) << a.name;
    for (size_t j = 0; j < a.sources.size(); ++j) {
      EXPECT_EQ(a.sources[j].kind, b.sources[j].kind) << a.name;
      EXPECT_EQ(a.sources[j].id, b.sources[j].id) << a.name;
      EXPECT_EQ(a.sources[j].half, b.sources[j].half) << a.name;
      EXPECT_EQ(a.sources[j].invert, b.sources[j].invert) << a.name;
    }
  }
}

TEST_F(InputTest, DefaultBindingsGiveThePlayerTheExpectedControls) {
  int pad = Inject::ControllerConnect("Pad");
  struct Case {
    std::function<void()> press;
    std::vector<std::string> pressed;  // names past the threshold, all others at rest
  };
  // These helpers return a function to be run later inside Frame. They copy the pad's number now,
  // so the pad connected again after each reset below has to get the same number.
  auto button = [pad](SDL_GameControllerButton b) { return [=] { Inject::ControllerButton(pad, b, true); }; };
  auto axis = [pad](SDL_GameControllerAxis a, float v) { return [=] { Inject::ControllerAxis(pad, a, v); }; };
  auto key = [](KeyCode k) { return [=] { Inject::KeyDown(static_cast<int>(k)); }; };
  // Each entry names everything its control presses, side effects included: D-pad up drives both
  // Vertical and Joy6.
  const Case cases[] = {
      {button(SDL_CONTROLLER_BUTTON_A), {"Fire1", "Submit"}},
      {button(SDL_CONTROLLER_BUTTON_B), {"Fire2", "Cancel"}},
      {button(SDL_CONTROLLER_BUTTON_X), {"Fire3"}},
      {button(SDL_CONTROLLER_BUTTON_Y), {"Jump"}},
      {button(SDL_CONTROLLER_BUTTON_START), {"Submit"}},
      {button(SDL_CONTROLLER_BUTTON_BACK), {"Cancel"}},
      {button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), {"Fire5"}},
      {button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), {"Fire4"}},
      {button(SDL_CONTROLLER_BUTTON_DPAD_UP), {"Vertical", "Joy6"}},
      {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), {"Horizontal", "Joy5"}},
      {axis(SDL_CONTROLLER_AXIS_LEFTY, -1), {"Vertical"}},
      {axis(SDL_CONTROLLER_AXIS_RIGHTX, 1), {"Joy3"}},
      {axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1), {"Joy8", "Fire6"}},
      {axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1), {"Joy7", "Fire7"}},
      {key(KeyCode::Return), {"Fire1", "Submit"}},
      {key(KeyCode::Escape), {"Cancel"}},
      {key(KeyCode::UpArrow), {"Vertical"}},
      {key(KeyCode::LeftArrow), {"Horizontal"}},
  };
  // Includes Joy4 and Fire8, which no case presses: they have to stay at rest all the way through.
  const char* names[] = {"Horizontal", "Vertical", "Joy3", "Joy4", "Joy5", "Joy6", "Joy7", "Joy8",
                         "Fire1", "Fire2", "Fire3", "Fire4", "Fire5", "Fire6", "Fire7", "Fire8",
                         "Jump", "Submit", "Cancel"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Reset for each case, so that a control held down by the one before cannot press a name in
    // this one.
    ResetStaticStateForTests();
    pad = Inject::ControllerConnect("Pad");
    Frame(cases[i].press);
    for (const char* name : names) {
      // Every name is checked both ways, so a binding too many fails just like a missing one.
      // GetButton ignores the sign, which is why directions get their own check below.
      bool expected = std::find(cases[i].pressed.begin(), cases[i].pressed.end(), name) != cases[i].pressed.end();
      EXPECT_EQ(Input::GetButton(name), expected) << "case " << i << ", " << name;
    }
  }
  // Directions keep a player's sense: up and right are positive, the D-pad's Joy5 runs the other way.
  ResetStaticStateForTests();
  pad = Inject::ControllerConnect("Pad");
  // Stick up is -1 in SDL and has to come out as +1. D-pad right feeds two axes at once with
  // opposite signs: Horizontal gets 1 and Joy5 gets -1.
  Frame([&] {
    Inject::ControllerAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -1);
    Inject::ControllerButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  });
  EXPECT_EQ(Input::GetAxis("Vertical"), 1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_EQ(Input::GetAxis("Joy5"), -1);
}

}  // namespace
}  // namespace qb::platform
