// WatchBestControls.cpp -- the watched run's keys, controller buttons, touch buttons and labels.
#include "screens/WatchBestControls.h"

#include "audio/AUDIO.h"
#include "bridge/BestRun.h"
#include "bridge/dispatcher1.h"
#include "input/CTRLR.h"
#include "input/MyInput.h"
#include "input/configure.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "play/test1.h"
#include "screens/Test1SideButtons.h"
#include "ui/LAZY.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"

namespace qb {

namespace Gui = platform::Gui;
namespace Input = platform::Input;
using platform::KeyCode;
using platform::Rect;

namespace {

const char* SpeedText(int speed) { return speed == 4 ? "×4" : speed == 2 ? "×2" : "×1"; }

// An upright screen's buttons share a row low on the screen, below the picture.
Rect RowRect(int slot) { return MR::FR(0.04f + 0.33f * static_cast<float>(slot), 0.86f, 0.26f, 0.09f); }

}  // namespace

WatchBestControls* WatchBestControls::Attach(test1& play) {
  auto* controls = play.sceneObject()->AddComponent<WatchBestControls>();
  controls->play_ = &play;
  controls->title_ = "YOUR BEST: " + std::to_string(BestRun::Score(dispatcher1::currentgamesku()));
  return controls;
}

Rect WatchBestControls::PauseRect() const { return MR::LS() ? Test1SideButtons::LSButtonRect(false, 0) : RowRect(0); }
Rect WatchBestControls::SpeedRect() const { return MR::LS() ? Test1SideButtons::LSButtonRect(false, 1) : RowRect(1); }
Rect WatchBestControls::LeaveRect() const { return MR::LS() ? Test1SideButtons::LSButtonRect(true, 0) : RowRect(2); }

void WatchBestControls::TogglePause() {
  AUDIO::PlayAccept();
  play_->SetWatchPaused(!play_->WatchPaused());
}

void WatchBestControls::NextSpeed() {
  AUDIO::PlayAccept();
  play_->NextWatchSpeed();
}

void WatchBestControls::Leave() {
  AUDIO::PlayAccept();
  play_->LeaveWatching();
}

// Keys: Space or P pauses, 1, 2 and 4 choose the speed (F steps through them), Escape leaves. A controller:
// A pauses, X steps the speed, B or Start leaves.
void WatchBestControls::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) return Leave();
  if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::P)) TogglePause();
  if (Input::GetKeyDown(KeyCode::F)) NextSpeed();
  constexpr KeyCode kSpeedKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha4};
  for (int i = 0; i < 3; ++i)
    if (Input::GetKeyDown(kSpeedKeys[i])) play_->SetWatchSpeed(test1::kWatchSpeeds[i]);
  const MyInput* pad = configure::ReadsController() ? MyInput::Instance() : nullptr;
  if (!pad) return;
  if (pad->Button2Down() || pad->ButtonEscapeDown()) return Leave();
  if (pad->Button1Down()) TogglePause();
  if (pad->Button3Down()) NextSpeed();
}

// Beside the picture in landscape (its margins), below it when upright, so the game's own score stays clear.
void WatchBestControls::OnGUI() {
  Gui::color = platform::Color::White();
  const bool ls = MR::LS();
  const Rect title = ls ? MR::FR(0.01f, 0.86f, 0.25f, 0.05f) : MR::FR(0.05f, 0.76f, 0.9f, 0.05f);
  // The touch buttons show the speed themselves.
  const char* state = play_->WatchEnded()    ? "END OF RUN"
                      : play_->WatchPaused()  ? "PAUSED"
                      : configure::HasTouch() ? ""
                                              : SpeedText(play_->WatchSpeed());
  Gui::Label(title, title_, ls ? OurStyles::LABELLJ(14) : OurStyles::LABELCJ(14));
  Gui::Label({title.x, title.yMax(), title.width, title.height}, state, ls ? OurStyles::LABELLJ(14) : OurStyles::LABELCJ(14));
  if (configure::HasTouch())
    GuiTouchButtons();
  else
    GuiHints();
}

// Drawn as the side buttons are: the pause picture (the play picture while paused), and text squares.
void WatchBestControls::GuiTouchButtons() {
  if (Gui::Button(PauseRect(), play_->WatchPaused() ? LAZY::t2d_play_button() : LAZY::t2d_pause())) TogglePause();
  if (Gui::Button(SpeedRect(), SpeedText(play_->WatchSpeed()), OurStyles::BUTTONBASE(16))) NextSpeed();
  if (Gui::Button(LeaveRect(), "LEAVE", OurStyles::BUTTONBASE(14))) Leave();
}

// A TV shows the controller's glyphs with what they do, a desktop the keys: a column in the left margin in
// landscape, a row at the bottom when upright.
void WatchBestControls::GuiHints() {
  struct Hint {
    int glyph;
    const char* keys;
    const char* text;
  };
  constexpr Hint kHints[] = {{CTRLR::A, "SPACE", "PAUSE"}, {CTRLR::X, "1, 2, 4", "SPEED"}, {CTRLR::B, "ESC", "LEAVE"}};
  const bool tv = configure::IsTV();
  for (int i = 0; i < 3; ++i) {
    const float f = static_cast<float>(i);
    const Rect slot = MR::LS() ? MR::FR(0.01f, 0.03f + 0.07f * f, 0.25f, 0.06f) : MR::FR(0.05f + 0.3f * f, 0.88f, 0.3f, 0.06f);
    Rect text = slot;
    if (tv) {
      const platform::Vector2 centre{slot.x + 0.5f * slot.height, slot.center().y};
      CTRLR::GuiControllerButton(centre, kHints[i].glyph);
      text.x += 1.2f * slot.height;
    } else {
      Gui::Label(text, kHints[i].keys, OurStyles::LABELLJ(12));
      text.x += 0.4f * slot.width;
    }
    Gui::Label(text, kHints[i].text, OurStyles::LABELLJ(12));
  }
}

}  // namespace qb
