// MyInput.cpp -- named-axis readings, the escape button rules and the end-of-frame store of previous values.
#include "input/MyInput.h"

#include <cmath>

#include "input/configure.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace qb {

namespace Input = platform::Input;
using platform::KeyCode;

bool (*MyInput::gameRunning)() = nullptr;

namespace {

bool Beyond(std::string_view axis) { return std::fabs(Input::GetAxis(axis)) > MyInput::kThreshold; }
bool Below(std::string_view axis) { return std::fabs(Input::GetAxis(axis)) < MyInput::kThreshold; }

// The stronger of two readings; on a tie the second, so the D-pad axis wins over the stick.
float Stronger(float first, float second) { return std::fabs(first) > std::fabs(second) ? first : second; }

}  // namespace

bool MyInput::ReadsController() const { return configure::ReadsController(); }

float MyInput::AxisX1() const { return Stronger(Input::GetAxis("Horizontal"), -Input::GetAxis("Joy5")); }
float MyInput::AxisY1() const { return Stronger(Input::GetAxis("Vertical"), Input::GetAxis("Joy6")); }
float MyInput::AxisX2() const { return Input::GetAxis("Joy3"); }
float MyInput::AxisY2() const { return Input::GetAxis("Joy4"); }

bool MyInput::Button1() const { return ReadsController() && Beyond("Fire1"); }
bool MyInput::Button2() const { return ReadsController() && Beyond("Fire2"); }
bool MyInput::Button3() const { return ReadsController() && Beyond("Fire3"); }
bool MyInput::Button4() const { return ReadsController() && Beyond("Jump"); }

// Menu buttons share physical buttons with the play buttons ("Submit" with "Fire1", "Cancel" with
// "Fire2"), so during play only a menu button that is not also a play button counts as escape.
bool MyInput::ButtonEscape() const {
  if (!ReadsController()) return false;
  const bool submitAlone = Beyond("Submit") && Below("Fire1");
  if (!Beyond("Cancel")) return submitAlone;
  if (!gameRunning || !gameRunning()) return true;
  return submitAlone || Below("Fire2");
}

bool MyInput::EscapeButtonDown() const { return Input::GetKeyDown(KeyCode::Escape) || ButtonEscapeDown(); }

bool MyInput::AcceptButtonDown() const {
  return Input::GetKeyDown(KeyCode::Return) || (ReadsController() && Button1Down());
}

bool MyInput::GetAnyAxisArray(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (Beyond(name)) return true;
  return false;
}

bool MyInput::GetOneSide() const { return GetAnyAxisArray({"Fire4", "Fire6", "Fire8"}); }
bool MyInput::GetTwoSide() const { return GetAnyAxisArray({"Fire3", "Fire5", "Fire7"}); }

void MyInput::StorePreviousValues() {
  PrevButton1 = Button1();
  PrevButton2 = Button2();
  PrevButton3 = Button3();
  PrevButton4 = Button4();
  PrevButtonEscape = ButtonEscape();
  PrevX1 = AxisX1();
  PrevY1 = AxisY1();
}

void MyInput::HookEndOfFrame() {
  engine_ = platform::Engine::Current();
  if (engine_) hookId_ = engine_->AddHook(platform::FrameHook::EndOfFrame, [this] { StorePreviousValues(); });
}

void MyInput::Awake() { HookEndOfFrame(); }

void MyInput::Update() {
  if (!engine_) HookEndOfFrame();
}

void MyInput::OnDestroy() {
  if (engine_) engine_->RemoveHook(hookId_);
  engine_ = nullptr;
  SingletonComponent::OnDestroy();
}

}  // namespace qb
