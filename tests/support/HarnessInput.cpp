// HarnessInput.cpp -- queues Input's injection calls into the harness's next event step.
#include "support/HarnessInput.h"

#include "platform/device/Screen.h"
#include "platform/input/Input.h"

namespace qb::testing {

namespace Inject = platform::Input::Inject;
using platform::Vector2;

// Turns test input into callbacks that the harness runs in the event step of the next frame, in
// the order they were queued. Nothing queued takes effect until the test steps; the tap, click and
// press helpers do that themselves, giving the down and the up a frame each. GUI points have y
// running down and are flipped first: on a 720 high screen y 100 becomes 620.
Vector2 GuiToPointer(Vector2 gui) { return {gui.x, static_cast<float>(platform::Screen::height()) - gui.y}; }

void KeyDown(Harness& h, int code) {
  h.OnNextEvents([code] { Inject::KeyDown(code); });
}

void KeyUp(Harness& h, int code) {
  h.OnNextEvents([code] { Inject::KeyUp(code); });
}

void TapKey(Harness& h, int code) {
  KeyDown(h, code);
  // Without this step both the down and the up would land in one frame's event step.
  h.Step();
  KeyUp(h, code);
  h.Step();
}

void TapKeyAndLook(Harness& h, int code) {
  TapKey(h, code);
  h.Step();
}

void TypeText(Harness& h, std::string_view utf8) {
  // Copies the text, because the caller's view may be gone by the time the frame runs.
  h.OnNextEvents([text = std::string(utf8)] { Inject::Text(text); });
}

void PointerMove(Harness& h, Vector2 pointer) {
  h.OnNextEvents([pointer] { Inject::PointerMove(pointer); });
}

void PointerDown(Harness& h, Vector2 pointer, int button) {
  h.OnNextEvents([pointer, button] {
    // Moving first puts the pointer in place before the button changes, so the press counts at
    // this point.
    Inject::PointerMove(pointer);
    Inject::PointerButton(button, true);
  });
}

void PointerUp(Harness& h, Vector2 pointer, int button) {
  h.OnNextEvents([pointer, button] {
    Inject::PointerMove(pointer);
    Inject::PointerButton(button, false);
  });
}

void ClickAtGui(Harness& h, Vector2 gui) {
  PointerDown(h, GuiToPointer(gui));
  h.Step();
  PointerUp(h, GuiToPointer(gui));
  h.Step();
}

void TouchBegin(Harness& h, int64_t finger, Vector2 pointer) {
  h.OnNextEvents([=] { Inject::TouchBegin(finger, pointer); });
}

void TouchMove(Harness& h, int64_t finger, Vector2 pointer) {
  h.OnNextEvents([=] { Inject::TouchMove(finger, pointer); });
}

void TouchEnd(Harness& h, int64_t finger, Vector2 pointer) {
  h.OnNextEvents([=] { Inject::TouchEnd(finger, pointer); });
}

void TapAtGui(Harness& h, Vector2 gui, int64_t finger) {
  TouchBegin(h, finger, GuiToPointer(gui));
  h.Step();
  // The same finger number must end the touch that began it.
  TouchEnd(h, finger, GuiToPointer(gui));
  h.Step();
}

// Not queued like the rest: the caller needs the id at once to address later axis and button
// input.
int ConnectController(Harness&, const std::string& name) { return Inject::ControllerConnect(name); }

void ControllerAxis(Harness& h, int id, SDL_GameControllerAxis axis, float value) {
  h.OnNextEvents([=] { Inject::ControllerAxis(id, axis, value); });
}

void ControllerButton(Harness& h, int id, SDL_GameControllerButton button, bool down) {
  h.OnNextEvents([=] { Inject::ControllerButton(id, button, down); });
}

void PressControllerButton(Harness& h, int id, SDL_GameControllerButton button) {
  ControllerButton(h, id, button, true);
  h.Step();
  ControllerButton(h, id, button, false);
  h.Step();
}

int AttachVirtualController(const char* name) {
  // Zeroing leaves the optional callbacks null; the version field tells SDL which layout of the
  // struct it is given.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace qb::testing
