// UIButtonFactory.cpp -- making a layout from a scheme number, the buttons off a round, the key labels and
// the small operations on the buttons of the current layout.
#include "touch/UIButtonFactory.h"

#include <array>

#include "bridge/ControlSchemes.h"
#include "bridge/PlayState.h"
#include "bridge/dispatcher1.h"
#include "input/configure.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "touch/PlayLink.h"
#include "touch/detail/SouthPaw.h"
#include "touch/uiButton.h"
#include "ui/MR.h"

namespace qb {

namespace {

using F = UIButtonFactory;

// What each scheme builds: its builders, then the hard keys whose buttons it takes away again.
struct SchemeLayout {
  // Compared whole with the name ControlSchemes::GetName returns, so the spelling must match
  // exactly.
  std::string_view name;
  // A plain function pointer, which is why the lambdas in the table capture nothing. SouthPaw()
  // inside them is asked when the layout is built, not when the table is made.
  void (*build)();
  // Slots left out are zero, so {F2} is {F2, 0, 0, 0}, and zero slots are passed over when the
  // buttons are removed.
  std::array<int, 4> remove;  // 0 ends the list
};

constexpr int U = HARDKEY::UP, D = HARDKEY::DOWN;
constexpr int F1 = HARDKEY::FIRE1, F2 = HARDKEY::FIRE2;

using touch_detail::SouthPaw;

// Variants share a builder and differ in what is removed. For example, dpad2+1 builds the six
// legacy buttons, then loses up, down and fire 2, which leaves left, right and fire 1.
const SchemeLayout kLayouts[] = {
    {"absfull", [] { F::MakeLayoutHorizontalPositionalStripe("linearbottom", 0, 1); }, {}},
    {"abshalf", [] { F::MakeLayoutHorizontalPositionalStripe("linearbottom", SouthPaw() ? 0.5f : 0, 0.5f); }, {}},
    {"analog+2", [] { F::MakeLayoutAnalogSquare(), F::MakeLayoutFire1Fire2Horizontal(); }, {}},
    {"arcfull", [] { F::MakeLayoutHorizontalPositionalStripe("pondrel", 0, 1); }, {}},
    {"archalf", [] { F::MakeLayoutHorizontalPositionalStripe("pondrel", SouthPaw() ? 0.5f : 0, 0.5f); }, {}},
    {"dpad2", F::MakeLayoutLegacyPalmOS, {U, D, F2, F1}},
    {"dpad2+1", F::MakeLayoutLegacyPalmOS, {U, D, F2}},
    {"dpad2+2", F::MakeLayoutLegacyPalmOS, {U, D}},
    {"dpad4", [] { F::MakeLayoutDPADNWayFF(4, false); }, {F2, F1}},
    {"dpad4+1", [] { F::MakeLayoutDPADNWayFF(4, false); }, {F2}},
    {"dpad4+2", [] { F::MakeLayoutDPADNWayFF(4, false); }, {}},
    {"dpad4big+2", [] { F::MakeLayoutDPADNWayFF(4, true); }, {}},
    {"dpad8", [] { F::MakeLayoutDPADNWayFF(8, false); }, {F2, F1}},
    {"dpad8+1", [] { F::MakeLayoutDPADNWayFF(8, false); }, {F2}},
    {"dpad8+2", [] { F::MakeLayoutDPADNWayFF(8, false); }, {}},
    {"dpad8big+2", [] { F::MakeLayoutDPADNWayFF(8, true); }, {}},
    {"edge2", F::MakeLayoutEdge2, {}},
    {"edge2+du", [] { F::MakeLayoutEdge2(), F::MakeLayoutUDONLY(true, true, true, false); }, {}},
    {"edge2+ud", [] { F::MakeLayoutEdge2(), F::MakeLayoutUDONLY(true, true, false, false); }, {}},
    {"f12vert", [] { F::MakeLayoutUDONLY(false, false, false, true); }, {}},
    {"horizud", F::MakeLayoutHorizUD, {}},
    {"keypad", [] { F::MakeLayoutDPADNWayFF(-8, false); }, {F2, F1}},
    {"keypad+1", [] { F::MakeLayoutDPADNWayFF(-8, false); }, {F2}},
    {"keypad+2", [] { F::MakeLayoutDPADNWayFF(-8, false); }, {}},
    {"keypadbig+2", [] { F::MakeLayoutDPADNWayFF(-8, true); }, {}},
    {"legacy", F::MakeLayoutLegacyPalmOS, {}},
    {"lr", [] { F::MakeLayoutLeftRightFire1(SouthPaw()); }, {F1}},
    {"lr1", [] { F::MakeLayoutLeftRightFire1(SouthPaw()); }, {}},
    {"lr21", F::MakeLayoutLeftRightFire12, {}},
    // The slider adds no button, so taking fire 1 away before or after it is the same.
    {"lunar1", [] { F::MakeLayoutDPADNWayFF(4, false), F::MakeLayoutAnalogVertical(); }, {F1}},
    {"lunar2",
     [] { F::MakeLayoutAnalogHorizontal(), F::MakeLayoutFire1Fire2Horizontal(), F::MakeLayoutAnalogVertical(); },
     {F1}},
    {"none", [] {}, {}},
    {"strk-lr", [] { F::MakeLayoutStrokeLR(0); }, {}},
    {"strk-lr+1", [] { F::MakeLayoutStrokeLR(1); }, {}},
    {"strk-lr+2", [] { F::MakeLayoutStrokeLR(2); }, {}},
    {"tank1", F::MakeLayoutTank1, {}},
    {"udonly", [] { F::MakeLayoutUDONLY(false, false, false, false); }, {}},
    {"v-analog", [] { F::MakeLayoutVAButton(1, 0.5f, false, false, true); }, {}},
    {"vab8+1", [] { F::MakeLayoutVAButton(0.5f, 0.4f, false, false, false), F::MakeLayoutFire1Fire2Horizontal(); },
     {F2}},
    {"vab8+2", [] { F::MakeLayoutVAButton(0.5f, 0.4f, false, false, false), F::MakeLayoutFire1Fire2Horizontal(); },
     {}},
    {"vab8fullwidth", [] { F::MakeLayoutVAButton(1, 0.4f, false, false, false); }, {}},
    {"versus3", F::MakeLayoutVersus3, {}},
};

// A linear search. The result points into the static table, so it stays valid; null tells
// MakeControlSchemeNo to fall back to the legacy layout.
const SchemeLayout* FindLayout(std::string_view name) {
  for (const SchemeLayout& layout : kLayouts)
    if (layout.name == name) return &layout;
  return nullptr;
}

// The buttons of the current layout; none without a container.
std::vector<uiButton*> Buttons() {
  platform::SceneObject* container = PlayState::CurrentUIButtons;
  return container ? container->GetComponents<uiButton>() : std::vector<uiButton*>{};
}

// UTF-8 to code points; a broken sequence ends the text there.
std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
    const unsigned char lead = byte(i);
    // The number of continuation bytes the lead byte announces. 4 marks a byte that cannot start a
    // sequence: a stray continuation byte (0x80 to 0xBF) or anything from 0xF8 up.
    const size_t extra = lead < 0x80 ? 0 : lead >= 0xF8 ? 4 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 4;
    // i + extra is the index of the sequence's last byte, so text cut off in the middle of a
    // character stops here before anything is read past the end.
    if (extra > 3 || i + extra >= utf8.size()) break;
    // The shifted mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes. For E2 86 90 the code starts as 2, becomes 0x86 after the second
    // byte and 0x2190 after the third.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t k = i + 1; k <= i + extra; ++k) {
      // Returns the characters finished so far; the broken one is dropped.
      if ((byte(k) & 0xC0) != 0x80) return out;
      code = (code << 6) | (byte(k) & 0x3F);
    }
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

// Initialising this constant is what registers the reset, which drops the remembered labels, the
// motion characters and the reentrancy flag together.
[[maybe_unused]] const bool registered = platform::RegisterStaticReset([] { UIButtonFactory::state = {}; });

}  // namespace

UIButtonFactory::State UIButtonFactory::state;

// Empty text leaves the optional without a value instead of holding an empty string, so "not set"
// has one form. Text with a broken sequence is stored shortened.
void UIButtonFactory::SetMotion8characters(std::string_view utf8) {
  if (utf8.empty())
    Motion8characters.reset();
  else
    Motion8characters = CodePoints(utf8);
}

float UIButtonFactory::MinimalDimension() { return MR::MINAXIS(); }

// Phones and tablets get touch controls, and so does any other touch device (a Linux touch screen, a browser on a
// tablet): a player there has no keys to press. TVs never do.
void UIButtonFactory::MakeAppropriateControls() {
  const configure* device = configure::Instance();
  // Tested before the platform kind, so that a TV running Android gets no controls either. Without
  // a configure instance this test passes, and only the two phone kinds go on to get controls.
  if (device && device->TV) return;
  const platform::PlatformKind kind = platform::Device::platformKind();
  const bool phoneKind = kind == platform::PlatformKind::Android || kind == platform::PlatformKind::IPhonePlayer;
  if (!phoneKind && !(device && device->hasTouch())) return;
  // Without a current game nothing is built and the existing container is left alone.
  if (const Zelk2DGame* game = dispatcher1::currentgame()) MakeControlSchemeNo(game->CurrentControlSchemeNo());
}

// Replaces the whole layout. The order matters: the new container must be in PlayState before the
// builder runs, because builders find it there, and the labels come last so that they reach the
// buttons that remain.
void UIButtonFactory::MakeControlSchemeNo(int which) {
  Motion8characters.reset();
  if (platform::SceneObject* old = PlayState::CurrentUIButtons) {
    // Destroy takes the old layout's components with their object; the pointer is cleared at once
    // so that nothing reaches the old container through it.
    platform::Destroy(old);
    PlayState::CurrentUIButtons = nullptr;
  }
  PlayState::CurrentUIButtons = platform::SceneObject::Create("CurrentUIButtons");

  const std::string name = ControlSchemes::GetName(which);
  const SchemeLayout* layout = FindLayout(name);
  if (!layout) {
    platform::Log::Error("UIButtonFactory.MakeControlSchemeNo():unknown scheme name '" + name + "' (number is " +
                         std::to_string(which) + ")");
    MakeLayoutLegacyPalmOS();
  } else {
    layout->build();
    // Must come before MakeNonPlayModeButtons: the OK button also carries FIRE1, so a scheme that
    // drops fire 1 would otherwise lose OK as well.
    for (int hardkey : layout->remove)
      if (hardkey) RemoveButtonsByHardkey(hardkey);
  }
  MakeNonPlayModeButtons();
  ReapplyLastCommandedKeyLabels();
}

// Puts OK in the bottom right corner and MENU in the bottom left, whichever hand the layout is
// for. ReverseSensePlayingFlag on both also serves as the mark by which relabelling and centring
// pass them over.
void UIButtonFactory::MakeNonPlayModeButtons() {
  platform::SceneObject* container = PlayState::CurrentUIButtons;
  if (!container) return;
  const float s = 0.23f * MR::MINAXIS();
  const float B = MR::Y() + MR::H();

  uiButton* ok = container->AddComponent<uiButton>();
  ok->r = {MR::FX() + MR::FW() - s, B - s, s, s};
  ok->set_bit(HARDKEY::FIRE1);
  ok->txt = "OK";
  ok->BounceForOkayButtonOnly = true;
  ok->ReverseSensePlayingFlag = ok->RequireEdgeTrigger = true;

  uiButton* menu = container->AddComponent<uiButton>();
  menu->r = {MR::FX(), B - s, s, s};
  menu->txt = "MENU";
  // MENU works through this callback and is given no hard key here, unlike OK, which acts as fire
  // 1.
  menu->callBack = &PlayLink::Pause;
  menu->ReverseSensePlayingFlag = menu->RequireEdgeTrigger = true;
}

// A later label for the same key replaces the earlier one. When this is called while labels are
// already being put back, the nested call returns at once and the outer pass applies the new
// entry.
void UIButtonFactory::ApplyButtonLabel(int hardkey, const std::string& label) {
  LastCommandedKeyLabels()[hardkey] = label;
  ReapplyLastCommandedKeyLabels();
}

// The game's own labels are asked for first; its "keylabel:" answers only record, since this is already
// under way, and then every remembered label goes on its buttons (never on OK or MENU).
void UIButtonFactory::ReapplyLastCommandedKeyLabels() {
  if (ReapplyLastCommandedKeyLabels_ProhibitReentrancy) return;
  // Clears the flag on every way out, including the early return without a container; a flag left
  // set would block all later relabelling.
  struct Guard {
    Guard() { ReapplyLastCommandedKeyLabels_ProhibitReentrancy = true; }
    ~Guard() { ReapplyLastCommandedKeyLabels_ProhibitReentrancy = false; }
  } guard;
  // Runs before the map is read, so labels the game gives in answer are part of this same pass and
  // win over older ones for the same key. It also runs without a container, so the labels are
  // remembered for the next layout.
  PlayLink::Dispatch(D1OP2::SET_CONTROLS, "");
  if (!PlayState::CurrentUIButtons) return;
  const std::vector<uiButton*> buttons = Buttons();
  for (const auto& [hardkey, label] : LastCommandedKeyLabels())
    for (uiButton* button : buttons)
      if (button->bit() == hardkey && !button->ReverseSensePlayingFlag) button->txt = label;
}

void UIButtonFactory::ResetKeyLabelsToDefault() { LastCommandedKeyLabels().clear(); }

// Removes every button with this key, OK included if it exists already. The loop walks its own
// list of pointers, not the container, so destroying a button does not disturb it.
void UIButtonFactory::RemoveButtonsByHardkey(int hardkey) {
  for (uiButton* button : Buttons())
    if (button->bit() == hardkey) platform::Destroy(button);
}

// Changes x alone; size and height stay. On a screen 1000 wide, a button 200 wide goes to x 400.
void UIButtonFactory::MoveButtonToCenter(int hardkey) {
  const float sw = static_cast<float>(platform::Screen::width());
  for (uiButton* button : Buttons())
    if (button->bit() == hardkey && !button->ReverseSensePlayingFlag) button->r.x = (sw - button->r.width) * 0.5f;
}

// Applying it twice restores the first position. With a screen width of 1000, a button at x 100
// and 200 wide moves to x 700, so its centre goes from 200 to 800. The pointer must not be null.
void UIButtonFactory::NegateRectCenter(uiButton* uib) {
  const float sw = static_cast<float>(platform::Screen::width());
  uib->r.x = sw - uib->r.x - uib->r.width;  // the centre x becomes sw - centre x
}

}  // namespace qb
