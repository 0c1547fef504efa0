// keycodemapping_screen.cpp -- the remapping screen's half of keycodemapping (see input/keycodemapping.h): the
// key watcher, the six key buttons, the presets and SAVE and CANCEL.
#include <string>

#include "audio/AUDIO.h"
#include "input/keycodemapping.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "screens/Escape.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"

namespace qb {

namespace Gui = platform::Gui;
using platform::Color;
using platform::KeyCode;
using platform::Rect;
using platform::Vector2;

namespace {

// Lets the player pick one of six actions and then press the key that is to drive it. The shared
// state().ActiveButton steers everything: 0 means idle, 1 to 6 names the button waiting for a key,
// always one more than its index in Slots(), kCaptions and the centres. A click in OnGUI sets it
// through GuiKeyButton; Update then passes each frame to WatchForNewKey, which writes the new code
// into the slot and returns it to 0.
constexpr Color kGrey{0.4f, 0.4f, 0.4f, 1};
constexpr Color kYellow{1, 0.92f, 0.016f, 1};
constexpr const char* kCaptions[] = {"Left", "Right", "Up", "Down", "Fire1", "Fire2"};

// Mouse buttons 0 to 5: a click on the screen's own buttons must not become a play key.
bool IsMouseButton(int code) { return code >= int(KeyCode::Mouse0) && code <= int(KeyCode::Mouse5); }

float SW() { return static_cast<float>(platform::Screen::width()); }
float SH() { return static_cast<float>(platform::Screen::height()); }

}  // namespace

void keycodemapping::BuildScene() { platform::SceneObject::Create("keycodemapping")->AddComponent<keycodemapping>(); }

// Takes the button number, not the index: 5 gives "Fire1", while 0 or 7 gives an empty text
// instead of reading outside the array.
std::string keycodemapping::ButtonCaption(int n) { return n >= 1 && n <= 6 ? kCaptions[n - 1] : ""; }

void keycodemapping::Start() {
  // The state outlives this component, so a wait left over from an earlier visit has to be dropped
  // here.
  state().ActiveButton = 0;
  LoadKeyCodes();
  // A zero code for Left after loading is taken to mean that there is no mapping yet; the test
  // therefore has to follow LoadKeyCodes.
  if (state().kcLeft == 0) RestoreDefaultKeyCodes();
}

// Escape gives up a key being waited for; with none waiting it goes back, as CANCEL does.
void keycodemapping::Update() {
  if (state().ActiveButton != 0) {
    WatchForNewKey();
  } else if (platform::Input::GetKeyDown(KeyCode::Escape)) {
    AUDIO::PlayAccept();
    Leave();
  }
}

// Call this only while a button is waiting: with ActiveButton at 0 the slot index would fall
// outside the array. Escape is tested before the key list, so it ends the wait and can never be
// assigned. If several keys go down in one frame, the first in KnownKeys order is taken.
void keycodemapping::WatchForNewKey() {
  if (platform::Input::GetKeyDown(KeyCode::Escape)) {
    state().ActiveButton = 0;
    return;
  }
  const auto slots = Slots();
  for (const platform::KeyInfo& key : platform::KnownKeys()) {
    const int code = static_cast<int>(key.code);
    if (IsMouseButton(code) || !platform::Input::GetKeyDown(code)) continue;
    *slots[static_cast<size_t>(state().ActiveButton - 1)].code = code;
    state().ActiveButton = 0;
    return;
  }
}

void keycodemapping::SetActiveButtonTo(int n) {
  int& active = state().ActiveButton;
  // Any key button clicked during a wait ends it, even a different one: with 2 waiting, a click on
  // 5 gives 0, and a second click is needed to select 5.
  active = active != 0 ? 0 : n;
}

void keycodemapping::SetActiveColor(int n) {
  const int active = state().ActiveButton;
  // White for all when idle; during a wait the chosen button is green and the other five are grey.
  Gui::color = active == 0 ? Color::White() : active == n ? Color::Green() : kGrey;
}

void keycodemapping::TinyLabel(const Rect& r, const std::string& text) {
  // Gui::color is shared by all drawing, so the caller's tint is kept and put back.
  const Color tint = Gui::color;
  Gui::color = kGrey;
  Gui::Label({r.x + 0.01f * SW(), r.y + 0.01f * SW(), r.width, r.height}, text, OurStyles::LABELULX(10));
  Gui::color = tint;
}

void keycodemapping::Leave() { STATE::GotoScene(Escape::destination()); }

void keycodemapping::OnGUI() {
  Gui::color = Color::White();
  Rect r = MR::SR(0.25f, 0.05f, 0.5f, 0.08f);
  // Kept apart because r.height changes below while the steps down the screen stay in units of the
  // title's height. The preset button runs from 1.8h to 3.3h below the title's top, and the hint
  // starts at 3.6h.
  const float h = r.height;
  Gui::Label(r, "Keyboard Remapping", OurStyles::LABELCJ(20));
  r.y += 1.8f * h;
  r.height = 1.5f * h;
  if (Gui::Button(r, "CYCLE THROUGH\nDEFAULT PRESETS", OurStyles::BUTTONBASE(12))) {
    AUDIO::PlayAccept();
    // Ends a wait first, so that the next key pressed does not overwrite a slot of the preset just
    // chosen.
    state().ActiveButton = 0;
    RestoreDefaultKeyCodes();
  }
  r.y += 1.8f * h;
  r.x = 0.1f * SW();
  r.width = 0.8f * SW();
  Gui::Label(r,
             state().ActiveButton != 0 ? "Tap a new key to change mapping"
                                       : "Click a button below to change key mappings",
             OurStyles::LABELCJ(12));

  const float F = 0.7f * SH();
  // The order must match kCaptions and Slots(). Up and Down sit midway between Left and Right, at
  // 0.35 of the width; on a 1920 by 1080 screen the row is at y 756, with Up at 594 and Down at
  // 918.
  const Vector2 centres[] = {{0.2f * SW(), F},           {0.5f * SW(), F},
                             {0.35f * SW(), F - 0.15f * SH()}, {0.35f * SW(), F + 0.15f * SH()},
                             {0.75f * SW(), F + 0.1f * SH()},  {0.8f * SW(), F - 0.1f * SH()}};
  for (int n = 1; n <= 6; ++n) GuiKeyButton(n, centres[n - 1]);

  // Needed because the key buttons leave their own tint behind.
  Gui::color = kYellow;
  if (Gui::Button({0.54f * SW(), 0.89f * SH(), 0.2f * SW(), 0.1f * SH()}, "CANCEL", OurStyles::BUTTONBASE(14))) {
    AUDIO::PlayAccept();
    // Remembered before the wait is cleared, so that the first CANCEL merely ends the wait and a
    // further one leaves the screen.
    const bool waiting = state().ActiveButton != 0;
    state().ActiveButton = 0;
    if (!waiting) Leave();
  }
  Gui::color = Color::White();
  // The test comes first, so during a wait SAVE is neither drawn nor clickable.
  if (state().ActiveButton == 0 &&
      Gui::Button({0.79f * SW(), 0.89f * SH(), 0.2f * SW(), 0.1f * SH()}, "SAVE", OurStyles::BUTTONBASE(16))) {
    AUDIO::PlayAccept();
    SaveKeyCodes();
    Leave();
  }
}

void keycodemapping::GuiKeyButton(int n, Vector2 centre) {
  // Both sides come from the screen height, so the shape stays the same on wide and narrow
  // screens: at 1080 high it is 324 by about 130, centred on the given point.
  const Rect r{centre.x - 0.15f * SH(), centre.y - 0.06f * SH(), 0.3f * SH(), 0.12f * SH()};
  SetActiveColor(n);
  if (Gui::Button(r, platform::KeyName(*Slots()[static_cast<size_t>(n - 1)].code), OurStyles::BUTTONBASE(12))) {
    AUDIO::PlayAccept();
    SetActiveButtonTo(n);
  }
  // Drawn after the button so that the caption lies on top of it.
  TinyLabel(r, ButtonCaption(n));
}

}  // namespace qb
