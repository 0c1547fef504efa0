// test1_input.cpp -- play input mapping: typed characters, touches on the picture, the keyboard's hard keys,
// the controller routines, user intents and analog channels, each turned into the library's input opcodes.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "bridge/dispatcher1.h"
#include "input/MyInput.h"
#include "input/configure.h"
#include "input/keycodemapping.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Physics.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "presentation/PresentationSurfaceBase.h"
#include "touch/MicroTouch.h"
#include "touch/UIButtonOverlayManager.h"

namespace qb {

using platform::Vector2;

namespace {

// The six remappable keys and the bit each one holds down.
struct KeyBit {
  int keycodemapping::KeyState::*code;
  int bit;
};
using Keys = keycodemapping::KeyState;
constexpr KeyBit kKeyBits[] = {
    {&Keys::kcLeft, HARDKEY::LEFT},   {&Keys::kcRight, HARDKEY::RIGHT}, {&Keys::kcUp, HARDKEY::UP},
    {&Keys::kcDown, HARDKEY::DOWN},   {&Keys::kcFire1, HARDKEY::FIRE1}, {&Keys::kcFire2, HARDKEY::FIRE2},
};

// The games with a controller routine of their own; every other SKU gets the default.
struct OndoRoutine {
  std::string_view sku;
  void (*update)();
};
const OndoRoutine kOndoRoutines[] = {
    {"qrv", &test1::UpdateOndoInput_QRV},
    {"moxtide", &test1::UpdateOndoInput_MOXTIDE},
};

// Controller buttons 1-4 and the intents their press edges send, in sending order.
struct IntentButton {
  bool (MyInput::*down)() const;
  int code;
};
const IntentButton kIntentButtons[] = {
    {&MyInput::Button1Down, D1USERINTENT::USERINTENT_ACTION1},
    {&MyInput::Button2Down, D1USERINTENT::USERINTENT_ACTION2},
    {&MyInput::Button3Down, D1USERINTENT::USERINTENT_ACTION3},
    {&MyInput::Button4Down, D1USERINTENT::USERINTENT_ACTION4},
};

// The first character of UTF-8 text as its code point; 0 for none or a broken sequence. A code that is also a
// user intent's (900-914) reads as none: a typed character must not act as a controller button.
int FirstTypedCode(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || text.size() <= static_cast<size_t>(extra)) return 0;
  int code = lead & (0x3F >> extra);
  for (size_t i = 1; i <= static_cast<size_t>(extra); ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return UserIntentName(code).empty() ? code : 0;
}

// UP, DOWN, FIRE1 and FIRE2 as every routine reads them.
int CommonOndoBits(const MyInput& in) {
  return (in.GetGoUp() ? HARDKEY::UP : 0) | (in.GetGoDown() ? HARDKEY::DOWN : 0) |
         (in.GetGoFire1() ? HARDKEY::FIRE1 : 0) | (in.GetGoFire2() ? HARDKEY::FIRE2 : 0);
}

}  // namespace

void test1::SetAnalogChannel(int channelNo, float analogValue) {
  if (channelNo < 0 || channelNo >= MaxAnalogChannels) return;
  AnalogChannelActive[static_cast<size_t>(channelNo)] = true;
  AnalogChannelValues[static_cast<size_t>(channelNo)] = analogValue;
}

void test1::NoteTypedCharacter() {
  if (const int code = FirstTypedCode(platform::Input::inputString())) currentUnicode = code;
}

void test1::UpdateUnicode() {
  if (currentUnicode == 0) return;
  dispatcher1::entrypoint1(D1OP1::UNICODE, currentUnicode);
  currentUnicode = 0;
}

void test1::UpdateMouseAndTouchIntoSurfaceTouchList() {
  numTouches = numTouchesQualifyingForPause = 0;
  for (const MicroTouch& touch : MicroTouch::GatherMicroTouches()) {
    // A finger that landed on a touch control stays the control's, wherever it slides; one on a side button
    // is the button's.
    if (UIButtonOverlayManager::OwnerOf(touch) || (t1sb && t1sb({touch.position.x, touch.position.y}))) continue;
    AddTouchIfItHitsSurface({touch.position.x, touch.position.y});
  }
}

void test1::AddTouchIfItHitsSurface(Vector2 pointer) {
  if (numTouches >= maxTouchesOnSurface || !theMainCamera || !psb || !psb->go_Touch) return;
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(theMainCamera->ScreenPointToRay({pointer.x, pointer.y, 0}), &hit)) return;
  if (hit.sceneObject() != psb->go_Touch) return;
  touchesOnSurface[static_cast<size_t>(numTouches++)] = pointer;
  const float SW = static_cast<float>(platform::Screen::width());
  const float SH = static_cast<float>(platform::Screen::height());
  const bool portrait = !(SW > SH);
  if (portrait || pointer.y > 0.4f * SH) ++numTouchesQualifyingForPause;
}

// Screen y grows upwards and game y downwards, so the row is measured down from the upper-left corner.
void test1::UpdateSingleSurfaceTouch() {
  if (numTouches == 1 && theMainCamera && psb) {
    const platform::Vector3 ul = theMainCamera->WorldToScreenPoint(psb->UpperLeftCorner());
    const platform::Vector3 lr = theMainCamera->WorldToScreenPoint(psb->LowerRightCorner());
    const Vector2 touch = touchesOnSurface[0];
    const float s = static_cast<float>(psb->width) / (lr.x - ul.x);
    dispatcher1::SetScreenTouchPosition({(touch.x - ul.x) * s, (ul.y - touch.y) * s});
  } else if (STATE::otherTouchInputAvailable) {
    const Vector2 r = dispatcher1::currentgameresolution();
    dispatcher1::SetScreenTouchPosition({STATE::otherTouchInputXY.x * r.x, STATE::otherTouchInputXY.y * r.y});
  } else {
    dispatcher1::ResetScreenTouchPosition();
  }
  STATE::otherTouchInputAvailable = false;
}

void test1::UpdateMapKeyboardToHardKeys() {
  const keycodemapping::KeyState& keys = keycodemapping::state();
  for (const KeyBit& key : kKeyBits)
    if (keys.*key.code != 0 && platform::Input::GetKey(keys.*key.code)) STATE::hardkeys |= key.bit;
}

void test1::SendAndClearHardKeys() {
  dispatcher1::entrypoint1(D1OP1::HARDKEYS, STATE::hardkeys);
  STATE::hardkeys = 0;
}

void test1::SendAnalogInputChannels() {
  for (int i = 0; i < MaxAnalogChannels; ++i) {
    if (!AnalogChannelActive[static_cast<size_t>(i)]) continue;
    dispatcher1::SendAnalogChannel(i, AnalogChannelValues[static_cast<size_t>(i)]);
    AnalogChannelActive[static_cast<size_t>(i)] = false;
  }
}

void test1::UpdateOndoInput() {
  const std::string sku = dispatcher1::currentgamesku();
  for (const OndoRoutine& routine : kOndoRoutines)
    if (routine.sku == sku) return routine.update();
  UpdateOndoInputDefaultUDLR12Digital();
}

void test1::UpdateOndoInputDefaultUDLR12Digital() {
  const MyInput* in = MyInput::Instance();
  if (!in) return;
  STATE::hardkeys |= CommonOndoBits(*in) | (in->GetGoLeft() ? HARDKEY::LEFT : 0) |
                     (in->GetGoRight() ? HARDKEY::RIGHT : 0);
}

// The flippers: a right shoulder works the left flipper and a left shoulder the right one, as the player
// holds the controller with the table's lower end towards them.
void test1::UpdateOndoInput_QRV() {
  const MyInput* in = MyInput::Instance();
  if (!in) return;
  STATE::hardkeys |= CommonOndoBits(*in) | (in->GetOneSide() || in->GetGoLeft() ? HARDKEY::LEFT : 0) |
                     (in->GetTwoSide() || in->GetGoRight() ? HARDKEY::RIGHT : 0);
}

// The second stick's deflection past a dead zone of 0.2, squared for fine control near the centre.
void test1::UpdateOndoInput_MOXTIDE() {
  UpdateOndoInputDefaultUDLR12Digital();
  const MyInput* in = MyInput::Instance();
  if (!in) return;
  // In double, so a deflection of 0.6 gives 0.25 and not a hair below it, which the channel would send as 24.
  const double m = std::max(std::fabs(in->AxisX2()), std::fabs(in->AxisY2()));
  if (m > 0.2) {
    const double f = (m - 0.2) / 0.8;
    SetAnalogChannel(1, static_cast<float>(f * f));
  }
}

void test1::MapOndoInputToUserIntents() {
  const MyInput* in = MyInput::Instance();
  if (!in) return;
  for (const IntentButton& button : kIntentButtons)
    if ((in->*button.down)()) dispatcher1::entrypoint1(D1OP1::UNICODE, button.code);
}

}  // namespace qb
