// quitapp.cpp -- the quit confirmation: its keys, and its TV and non-TV faces.
#include "screens/quitapp.h"

#include <algorithm>
#include <string>

#include "audio/AUDIO.h"
#include "input/CTRLR.h"
#include "input/MyInput.h"
#include "input/configure.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "ui/BuildDate.h"
#include "ui/LAZY.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"
#include "ui/UIEffects.h"
#include "ui/fpsLimiter.h"

namespace qb {

namespace Gui = platform::Gui;
namespace Input = platform::Input;
using platform::KeyCode;
using platform::Rect;

namespace {

// "No!" pulses to draw the eye to the safe answer; the matrix goes back before anything else is drawn.
void WigglingNo(const Rect& r) {
  UIEffects::Wiggle(r);
  Gui::Label(r, "No!", OurStyles::LABELCJ(20));
  Gui::matrix = platform::Matrix2D::Identity();
}

}  // namespace

void quitapp::BuildScene() {
  platform::SceneObject* object = platform::SceneObject::Create("quitapp");
  object->AddComponent<quitapp>();
  object->AddComponent<fpsLimiter>();
}

void quitapp::DoQuit() { platform::Device::Quit(); }

void quitapp::Start() { BuildDate::AddIfNotPresent(); }

void quitapp::DoReturnToGame() { STATE::GotoScene(std::string("mainmenu")); }

void quitapp::Update() {
  const configure* device = configure::Instance();
  const MyInput* input = MyInput::Instance();
  if (device && device->CTRLR() && input) {
    if (input->AcceptButtonDown()) {
      DoQuit();
      return;
    }
    if (input->Button2Down()) {
      DoReturnToGame();
      return;
    }
  }
  if (Input::GetKeyDown(KeyCode::Y)) {
    DoQuit();
    return;
  }
  if (Input::GetKeyDown(KeyCode::N) || Input::GetKeyDown(KeyCode::Escape)) DoReturnToGame();
}

void quitapp::OnGUI() {
  const float side = 0.5f * MR::MINAXIS();
  const float sw = static_cast<float>(platform::Screen::width());
  const float sh = static_cast<float>(platform::Screen::height());
  Gui::DrawTexture({(sw - side) / 2, (sh - side) / 2, side, side}, LAZY::t2d_splash_zelk_and_dog());
  Gui::Label(MR::SR(0.2f, 0.1f, 0.6f, 0.1f), "Confirm Quit?", OurStyles::LABELCJ(20));
  if (configure::IsTV())
    GuiTvPrompts();
  else
    GuiButtons();
}

// A remote cannot press buttons: the answers are prompts for the controller's buttons.
void quitapp::GuiTvPrompts() {
  const Rect no = MR::SR(0.2f, 0.85f, 0.2f, 0.1f);
  WigglingNo(no);
  CTRLR::GuiControllerButton({no.x, no.y + no.height / 2}, CTRLR::B);
  const Rect yes = MR::SR(0.6f, 0.85f, 0.2f, 0.1f);
  Gui::Label(yes, "Yes", OurStyles::LABELCJ(18));
  CTRLR::GuiControllerButton({yes.x, yes.y + yes.height / 2}, CTRLR::A);
}

// Sized from the shorter screen side, not the panel, so the buttons keep their size when the screen turns. On a
// wide screen they would reach into the version label of the lower left corner; there they rise to end above it.
void quitapp::GuiButtons() {
  const float w = MR::MINAXIS() / 3;
  const float h = MR::MINAXIS() / 6;
  const float sh = static_cast<float>(platform::Screen::height());
  const float top = std::min(MR::TOP() * sh + 0.8f * MR::H(), BuildDate::LabelTop() - h);
  const float centre = static_cast<float>(platform::Screen::width() / 2);
  const Rect no{centre - 1.3f * w, top, w, h};
  if (Gui::Button(no, "", OurStyles::BUTTONBASE(20))) {
    AUDIO::PlayAccept();
    DoReturnToGame();
  }
  WigglingNo(no);
  if (Gui::Button({centre + 0.3f * w, top, w, h}, "Yes", OurStyles::BUTTONBASE(20))) {
    AUDIO::PlayAccept();
    DoQuit();
  }
}

}  // namespace qb
