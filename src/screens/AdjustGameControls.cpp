// AdjustGameControls.cpp -- the scheme carousel, its slide, its colours and notices, and the swap button.
#include "screens/AdjustGameControls.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "audio/AUDIO.h"
#include "bridge/ControlSchemes.h"
#include "bridge/dispatcher1.h"
#include "persistence/SETTINGS.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"
#include "touch/UIButtonFactory.h"
#include "ui/LAZY.h"
#include "ui/MR.h"
#include "ui/MyGUIDepths.h"
#include "ui/OurStyles.h"

namespace qb {

namespace Gui = platform::Gui;
using platform::Color;
using platform::KeyCode;
using platform::Rect;

namespace {

// Steps through the touch control schemes in a sliding row of five names and rebuilds the live
// controls after a change. The game object holds the current scheme number and the slots are only
// a view of it: Update lays out the rectangles, takes the keys and then looks up what the slots
// show, and OnGUI draws from those stored results. Keys and buttons share the scroll methods,
// which change the game's scheme first and rebuild afterwards.
constexpr Color kHighlight{0, 1, 1, 0.2f};
constexpr Color kCentreBase{1, 1, 0.4f, 1};
constexpr Color kSideBase{0.7f, 0.7f, 0.3f, 1};
constexpr Color kCentrePreferred{0.4f, 1, 0.4f, 1};
constexpr Color kSidePreferred{0.4f, 0.7f, 0.4f, 1};
constexpr Color kSideSupported{0.7f, 0.7f, 0.7f, 1};

// The scheme `steps` places from current, wrapped around the whole list of schemes.
int SchemeAt(int current, int steps) {
  // The remainder keeps the sign of its left operand, so n is added before the second one: with 7
  // schemes, 2 steps back from 0 give -2, then 5. An empty list gives 0 instead of a division by
  // zero.
  const int n = ControlSchemes::Count();
  return n > 0 ? (((current + steps) % n) + n) % n : 0;
}

// The preferred scheme is a name; the slot's scheme matches it when its name, in lower case, is that name.
bool IsPreferred(int which, const std::string& preferred) {
  std::string name = ControlSchemes::GetName(which);
  // Only the catalogue name is lowered, so the preferred name has to arrive in lower case to
  // match.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return !preferred.empty() && name == preferred;
}

}  // namespace

AdjustGameControls* AdjustGameControls::Attach(platform::SceneObject* go, std::function<float()> yPositionTop) {
  auto* page = go->AddComponent<AdjustGameControls>();
  // Has to precede the rebuild below; the pause menu keeps the earlier value and puts it back when
  // play resumes.
  STATE::playing = true;  // the controls of a round show, not the menu's OK and MENU
  page->yPositionTop = std::move(yPositionTop);
  UIButtonFactory::MakeAppropriateControls();
  page->screenWidth = platform::Screen::width();  // built for this screen already
  page->screenHeight = platform::Screen::height();
  return page;
}

int AdjustGameControls::SchemeInSlot(int i) {
  const Zelk2DGame* game = dispatcher1::currentgame();
  if (!game) return 0;
  return SchemeAt(game->CurrentControlSchemeNo(), i - CENTER);
}

void AdjustGameControls::Scroll(int by) {
  // The slots take the new scheme, so the row is displaced by the step and slides home: after Next
  // the new centre name starts a third of the width to the right, where it stood before.
  tweening = static_cast<float>(by);
  AUDIO::PlayAccept();
  if (Zelk2DGame* game = dispatcher1::currentgame()) {
    game->SetCurrentControlSchemeNo(SchemeInSlot(CENTER + by));
    platform::Log::Info("CONTROLS: " + platform::Log::Printable(game->appsku) + " " + Zelk2DGame::Orientation() +
                        " scheme '" + ControlSchemes::GetName(game->CurrentControlSchemeNo()) + "'");
  }
  TeardownAndRemakeControls();
}

void AdjustGameControls::ScrollLeft() { Scroll(-1); }
void AdjustGameControls::ScrollRight() { Scroll(+1); }

// The stored choice goes, so the game's preferred scheme for this orientation applies again.
void AdjustGameControls::ScrollToDefault() {
  AUDIO::PlayAccept();
  if (const Zelk2DGame* game = dispatcher1::currentgame()) platform::Prefs::DeleteKey(game->ControlSchemeKey());
  TeardownAndRemakeControls();
}

void AdjustGameControls::TeardownAndRemakeControls() { UIButtonFactory::MakeAppropriateControls(); }

void AdjustGameControls::GuiControlSwap(const Rect& r, int fs) {
  Zelk2DGame* game = dispatcher1::currentgame();
  if (!game || !game->CanSouthPaw()) return;
  Gui::color = Color::White();
  if (Gui::Button(r, SETTINGS::SouthpawString(game->SouthPaw()), OurStyles::BUTTONBASE(fs))) {
    AUDIO::PlayAccept();
    game->ToggleSouthpaw();
    TeardownAndRemakeControls();
  }
}

void AdjustGameControls::Update() {
  const int SW = platform::Screen::width(), SH = platform::Screen::height();
  if (SW != screenWidth || SH != screenHeight) {
    TeardownAndRemakeControls();  // a turned screen has its own scheme, preference and layout
    screenWidth = SW;
    screenHeight = SH;
  }
  // Each frame takes off a share of what remains, so the slide starts fast and eases out: at 0.02
  // s a frame the factor is 0.8, and 1 goes to 0.8, then 0.64.
  tweening += tweening * platform::Time::deltaTime() * -TweenSettleRate;
  const float top = yPositionTop ? yPositionTop() : 0;
  // Rows are 1.2 times their own height apart: for an MR::H() of 1000 the names are at top + 96
  // and the buttons at top + 192.
  const float h = MR::H() * 0.08f * 1.2f;
  r_notice = MR::SR(0.2f, 0, 0.6f, 0.08f);
  r_notice.y = top;
  const float centreX = MR::X() + MR::W() / 2;
  for (int i = 0; i < COUNT; ++i) {
    const float w = 0.25f * MR::W();
    // At rest the outer two slots lie two thirds of the width from the centre, out of the MR area.
    // During a slide one of them fills the place that would otherwise be empty: at tweening 1,
    // slot 0 stands a third left of the centre.
    const float x = centreX + static_cast<float>(i - CENTER) * MR::W() / 3 + tweening * MR::W() / 3;
    r_descriptions[static_cast<size_t>(i)] = {x - w / 2, top + h, w, 0.08f * MR::H()};
  }
  r_left = MR::SR(0.1f, 0, 0.2f, 0.08f);
  r_right = MR::SR(0.7f, 0, 0.2f, 0.08f);
  r_default = r_left;
  r_default.x = (static_cast<float>(SW) - r_default.width) / 2;
  r_left.y = r_right.y = r_default.y = top + 2 * h;

  if (platform::Input::GetKeyDown(KeyCode::LeftArrow)) ScrollLeft();
  if (platform::Input::GetKeyDown(KeyCode::RightArrow)) ScrollRight();
  if (platform::Input::GetKeyDown(KeyCode::S)) {
    if (Zelk2DGame* game = dispatcher1::currentgame(); game && game->CanSouthPaw()) game->ToggleSouthpaw();
    TeardownAndRemakeControls();
  }
  // Comes after the keys, so that the slots already show a scheme chosen in this frame.
  LookUpSlots();
  ready = true;
}

void AdjustGameControls::LookUpSlots() {
  const Zelk2DGame* game = dispatcher1::currentgame();
  if (!game) return;
  const int current = game->CurrentControlSchemeNo();
  // With fewer than five schemes the wrap repeats some: 3 schemes with 0 current fill the slots
  // with 1, 2, 0, 1, 2.
  for (int i = 0; i < COUNT; ++i) {
    slotSchemes_[static_cast<size_t>(i)] = SchemeAt(current, i - CENTER);
    slotPreferred_[static_cast<size_t>(i)] = IsPreferred(slotSchemes_[static_cast<size_t>(i)], game->preferred_control_scheme());
  }
}

void AdjustGameControls::OnGUI() {
  if (!ready) return;
  Gui::depth = MyGUIDepths::GAME_CONTROLS;
  for (int i = 0; i < COUNT; ++i) GuiSlot(i);
  Gui::color = Color::White();
  if (Gui::Button(r_left, "Prev", OurStyles::BUTTONBASE(15))) ScrollLeft();
  if (Gui::Button(r_default, "Restore\nDefault", OurStyles::BUTTONBASE(12))) ScrollToDefault();
  if (Gui::Button(r_right, "Next", OurStyles::BUTTONBASE(15))) ScrollRight();
}

void AdjustGameControls::GuiSlot(int i) {
  const Zelk2DGame* game = dispatcher1::currentgame();
  if (!game) return;
  const bool centre = i == CENTER;
  const Rect& r = r_descriptions[static_cast<size_t>(i)];
  const int which = slotSchemes_[static_cast<size_t>(i)];
  if (centre) {
    Gui::color = kHighlight;
    Gui::DrawTexture(r, LAZY::t2d_white32x32());
  }
  Gui::color = centre ? kCentreBase : kSideBase;
  const char* notice = nullptr;
  // Preference is tested before support, so a preferred scheme gets its green and its own notice
  // without the support check.
  if (slotPreferred_[static_cast<size_t>(i)]) {
    Gui::color = centre ? kCentrePreferred : kSidePreferred;
    notice = "This is the preferred (default)\ncontrol scheme for this game.";
  } else if (ControlSchemes::SchemeFullySupports(which, game->controls_required.value_or(""))) {
    Gui::color = centre ? Color::White() : kSideSupported;
  } else {
    notice = "Warning: this control scheme may not fully\nsupport all required inputs for this game!!";
  }
  // Side slots show their state by colour alone; the notice is drawn in the centre slot's colour,
  // which is still set.
  if (centre && notice) Gui::Label(r_notice, notice, OurStyles::LABELCJ(12));
  Gui::Label(r, ControlSchemes::GetName(which), OurStyles::LABELCJ(14));
}

}  // namespace qb
