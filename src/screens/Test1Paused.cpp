// Test1Paused.cpp -- the pause menu's pages, keys and controller, and what each of its buttons does.
#include "screens/Test1Paused.h"

#include <string>

#include "audio/AUDIO.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "input/CTRLR.h"
#include "input/MyInput.h"
#include "input/configure.h"
#include "persistence/SETTINGS.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "touch/UIButtonFactory.h"
#include "screens/AdjustGameControls.h"
#include "screens/gameoptions.h"
#include "screens/mainmenu.h"
#include "screens/SelectAvailableCheat.h"
#include "screens/Test1SideButtons.h"
#include "ui/DrawTextures.h"
#include "ui/LAZY.h"
#include "ui/MR.h"
#include "ui/MyGUIDepths.h"
#include "ui/OurStyles.h"
#include "ui/UIEffects.h"
#include "ui/fpsLimiter.h"

namespace qb {

namespace Gui = platform::Gui;
using platform::Color;
using platform::KeyCode;
using platform::Rect;

namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kResetRed{1, 0.3f, 0.3f, 1};
constexpr Color kDimmer{0, 0, 0, 0.8f};
// The dimmer covers the frozen game; the menu's buttons sit above it, and the catch-all panel button just
// below them, so it takes only the presses no other button took.
constexpr int kPanelCatchDepth = MyGUIDepths::PAUSE_BUTTONS + 1;

// The primary pointer went down this frame (the first touch on touch screens): its height above the bottom edge.
std::optional<float> PrimaryPressHeight() {
  if (platform::Input::touchCount() > 0) {
    const platform::Touch touch = platform::Input::GetTouch(0);
    if (touch.phase == platform::TouchPhase::Began) return touch.position.y;
    return std::nullopt;
  }
  if (platform::Input::GetMouseButtonDown(0)) return platform::Input::mousePosition().y;
  return std::nullopt;
}

bool GameHasCheats() {
  const Zelk2DGame* game = dispatcher1::currentgame();
  return game && game->cheatKeys && !game->cheatKeys->empty();
}

// A button with empty text and its caption drawn over it as a label, so the caption can differ in style.
bool CaptionedButton(const Rect& r, const std::string& caption, int buttonSize, int labelSize) {
  const bool pressed = Gui::Button(r, "", OurStyles::BUTTONBASE(buttonSize));
  Gui::Label(r, caption, OurStyles::LABELCJ(labelSize));
  return pressed;
}

}  // namespace

Test1Paused* Test1Paused::Attach(platform::SceneObject* go) {
  auto* menu = go->AddComponent<Test1Paused>();
  STATE::currentTest1Paused = menu;
  return menu;
}

Rect Test1Paused::BR(int n) {
  return MR::SR(0.05f + 0.5f * static_cast<float>(n / buttonRows), 0.18f + 0.12f * static_cast<float>(n % buttonRows),
                0.4f, 0.1f);
}

void Test1Paused::Start() {
  platform::Log::Info("PAUSE: menu over " + platform::Log::Printable(dispatcher1::currentgamesku()));
  AUDIO::MuteAll();
  pauseMode = PauseMode::MAIN_PAUSE_MENU;
  if (const Zelk2DGame* game = dispatcher1::currentgame()) saveControlSchemeNo = game->CurrentControlSchemeNo();
  savePlaying = STATE::playing;
  saveMotion8characters = UIButtonFactory::Motion8characters;
  DrawTextures::Instance()->Clear();
  // Headless runs step simulated time, where the limiter's sleep would only slow tests and replays.
  if (const platform::Engine* engine = platform::Engine::Current(); engine && !engine->headless())
    limiter = sceneObject()->AddComponent<fpsLimiter>();
}

void Test1Paused::OnDestroy() {
  if (STATE::currentTest1Paused == this) STATE::currentTest1Paused = nullptr;
}

// ---- Actions ----

// A rebuilt layout clears the pad's typed characters; the game set them once and does not send them again.
void Test1Paused::ResumeGame() {
  // The controls page showed a round's controls even over a title: the title gets its OK and MENU back.
  if (pauseMode == PauseMode::MAIN_PAUSE_MENU && agc && STATE::playing != savePlaying) {
    STATE::playing = savePlaying;
    UIButtonFactory::MakeAppropriateControls();
  }
  UIButtonFactory::Motion8characters = saveMotion8characters;
  if (pauseMode != PauseMode::MAIN_PAUSE_MENU) {
    pauseMode = PauseMode::MAIN_PAUSE_MENU;
    return;
  }
  platform::Log::Info("PAUSE: play resumes");
  STATE::running = true;
  test1::temporarilyDeactivateTouches = kResumeFreezeSeconds;
  if (agc) platform::Destroy(agc);
  if (sac) platform::Destroy(sac);
  if (limiter) platform::Destroy(limiter);
  // Cleared now, not only by OnDestroy at the frame's end: the play scene and the touch controls read it this frame.
  if (STATE::currentTest1Paused == this) STATE::currentTest1Paused = nullptr;
  platform::Destroy(this);
}

void Test1Paused::QuitToGameList() {
  platform::Log::Info("PAUSE: back to the game list");
  STATE::GotoScene(std::string(mainmenu::s_Mainmenu));
}

void Test1Paused::DoQuitAppropriateForBuild() { QuitToGameList(); }

void Test1Paused::EnterControls() {
  confirmingReset = false;
  if (!agc) agc = AdjustGameControls::Attach(sceneObject(), [] { return BR(1).y; });
  pauseMode = PauseMode::ADJUSTING_CONTROLS;
}

void Test1Paused::EnterCheats() {
  confirmingReset = false;
  if (!sac)
    sac = SelectAvailableCheat::Attach(
        sceneObject(), [] { return BR(1).y; },
        [this] {
          ResumeGame();  // back to the main page
          ResumeGame();  // and on into play
        });
  pauseMode = PauseMode::SELECTING_CHEAT;
}

void Test1Paused::StepVolume(int by) { SETTINGS::SetVolumeLevel(SETTINGS::VolumeLevel() + by); }

// ---- Every frame ----

void Test1Paused::Update() {
  if (configure::IsTV()) {
    Tick_CTRLR_TV();
    return;
  }
  if (agc) agc->SetEnabled(pauseMode == PauseMode::ADJUSTING_CONTROLS);
  if (sac) sac->SetEnabled(pauseMode == PauseMode::SELECTING_CHEAT);
  if (platform::Input::GetKeyDown(KeyCode::Escape) || platform::Input::GetKeyDown(KeyCode::Return)) {
    // Leaving the controls page by key gives up what was tried there; ACCEPT keeps it.
    if (pauseMode == PauseMode::ADJUSTING_CONTROLS) {
      if (Zelk2DGame* game = dispatcher1::currentgame()) game->SetCurrentControlSchemeNo(saveControlSchemeNo);
      UIButtonFactory::MakeAppropriateControls();
    }
    ResumeGame();
    return;
  }
  if (platform::Input::GetKeyDown(KeyCode::Q)) {
    DoQuitAppropriateForBuild();
    return;
  }
  if (pauseMode != PauseMode::MAIN_PAUSE_MENU) return;
  if (platform::Input::GetKeyDown(KeyCode::C)) {
    EnterControls();
    return;
  }
  if (configure::ReadsController()) Tick_CTRLR_TV();  // a PC's pad works the menu as a TV's controller does
  if (!STATE::currentTest1Paused) return;              // it resumed or left
  const std::optional<float> press = PrimaryPressHeight();
  if (press && *press < kLowTapHeight * MR::MINAXIS()) ResumeGame();
}

// On a TV the controller alone: up and down step the volume (wrapping both ways), accept resumes, escape leaves.
void Test1Paused::Tick_CTRLR_TV() {
  const MyInput* input = MyInput::Instance();
  if (!input) return;
  if (input->AxisY1GoUp()) {
    StepVolume(+1);
    AUDIO::PlayAccept();
  }
  if (input->AxisY1GoDown()) {
    StepVolume(-1);
    AUDIO::PlayAccept();
  }
  if (input->AcceptButtonDown()) {
    ResumeGame();
  } else if (input->ButtonEscapeDown()) {
    DoQuitAppropriateForBuild();
  }
}

// ---- GUI ----

void Test1Paused::OnGUI() {
  GuiDarkening();
  Gui::depth = MyGUIDepths::PAUSE_BUTTONS;
  if (configure::IsTV()) {
    GuiCTRLR_TV();
    return;
  }
  GuiShared();
  if (pauseMode == PauseMode::MAIN_PAUSE_MENU) GuiMainPause();
}

void Test1Paused::GuiDarkening() {
  const int depth = Gui::depth;
  Gui::depth = MyGUIDepths::PAUSE_DIMMER;
  Gui::color = kDimmer;
  Gui::DrawTexture({0, 0, static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height())},
                   LAZY::t2d_white32x32());
  Gui::color = Color::White();
  Gui::depth = depth;
}

void Test1Paused::GuiCTRLR_TV() {
  Gui::Label(MR::SR(0.2f, 0.2f, 0.6f, 0.1f), "GAME PAUSED", OurStyles::LABELCJ(24));
  Rect r = MR::FR(0.5f, 0.45f, 0, 0.07f);
  const float h = r.height;
  r.width = 8 * h;
  r.x -= r.width / 2;
  const float midY = r.y + h / 2;
  CTRLR::GuiControllerButton({r.x + 0.5f * h, midY}, CTRLR::UP);
  CTRLR::GuiControllerButton({r.x + 1.6f * h, midY}, CTRLR::DOWN);
  Gui::Label({r.x + 2.2f * h, r.y, r.width - 2.2f * h, h}, std::string("AUDIO: ") + CurrentVolumeName(), OurStyles::LABELLJ(16));

  const Rect leave = MR::FR(0.4f, 0.85f, 0.2f, 0.07f);
  Gui::Label(leave, " " + dispatcher1::GetSuspendString(), OurStyles::LABELLJ(16));
  CTRLR::GuiControllerButton({leave.x - leave.height / 2, leave.y + leave.height / 2}, CTRLR::B);
  const Rect play = MR::FR(0.65f, 0.85f, 0.1f, 0.07f);
  CTRLR::GuiControllerButton({play.x - play.height / 2, play.y + play.height / 2}, CTRLR::A);
  UIEffects::Wiggle(play);
  Gui::Label(play, "PLAY!!", OurStyles::LABELLJ(16));
  Gui::matrix = platform::Matrix2D::Identity();
}

void Test1Paused::GuiShared() {
  const Rect title = MR::SR(0.1f, 0.01f, 0.8f, 0.08f);
  Gui::Label(title, "GAME PAUSED", OurStyles::LABELCJ(20));
  gameoptions::GuiDisplayGameInfo({title.x, title.y + 0.6f * title.height, title.width, title.height});
  Gui::matrix = platform::Matrix2D::Identity();
  GuiResumeButton();
  if (pauseMode == PauseMode::ADJUSTING_CONTROLS && agc) agc->GuiControlSwap(BR(3), fs1);
  if (MR::LS()) GuiLandscapeLeaveButton();
}

void Test1Paused::GuiResumeButton() {
  const bool main = pauseMode == PauseMode::MAIN_PAUSE_MENU;
  const Rect r = BR(main ? 5 : 0);
  Gui::color = main ? Color::Green() : Color::White();
  const char* caption = main ? "RESUME" : pauseMode == PauseMode::ADJUSTING_CONTROLS ? "ACCEPT" : "DONE";
  if (main) UIEffects::Wiggle(r);
  if (CaptionedButton(r, caption, fs1, fs1)) {
    AUDIO::PlayAccept();
    ResumeGame();
  }
  Gui::matrix = platform::Matrix2D::Identity();
  Gui::color = Color::White();
}

// Beside the picture in landscape, on every page: leaving needs no trip back to the main page.
void Test1Paused::GuiLandscapeLeaveButton() {
  Rect r = Test1SideButtons::LSButtonRect(false, 0);
  r.width *= 1.5f;
  Gui::color = dispatcher1::GetSuspendColor();
  if (Gui::Button(r, dispatcher1::GetSuspendString(), OurStyles::BUTTONBASE(fs2))) {
    AUDIO::PlayAccept();
    QuitToGameList();
  }
  Gui::color = Color::White();
}

void Test1Paused::GuiMainPause() {
  Gui::color = Color::White();
  GuiControlsButton();
  GuiCheatsButton();
  if (Gui::Button(BR(4), std::string("AUDIO:\n") + CurrentVolumeName(), OurStyles::BUTTONBASE(fs2))) {
    AUDIO::PlayAccept();
    confirmingReset = false;
    StepVolume(+1);
  }
  Gui::color = dispatcher1::GetSuspendColor();
  if (Gui::Button(BR(3), dispatcher1::GetSuspendString(), OurStyles::BUTTONBASE(fs1))) {
    AUDIO::PlayAccept();
    QuitToGameList();
  }
  GuiResetButton();
  const int depth = Gui::depth;
  Gui::depth = kPanelCatchDepth;
  Gui::color = Color::Clear();
  if (Gui::Button(MR::SR(0, 0, 1, 1), "", OurStyles::BUTTONBASE(fs1))) confirmingReset = false;
  Gui::color = Color::White();
  Gui::depth = depth;
}

// Touch controls exist only off monitors (a TV or a PC): only there is there anything to adjust.
void Test1Paused::GuiControlsButton() {
  if (configure::OnMonitor()) return;
  if (Gui::Button(BR(0), "CONTROLS", OurStyles::BUTTONBASE(fs1))) {
    AUDIO::PlayAccept();
    EnterControls();
  }
}

// A grey notice in place of a button, on a dark backing: the dimmed game's picture behind it is often grey too.
void Test1Paused::GreyNotice(const Rect& r, const char* text, int size) {
  mainmenu::ColorRect(r, {0, 0, 0, 0.9f});
  Gui::color = kGrey;
  Gui::Label(r, text, OurStyles::LABELCJ(size));
}

void Test1Paused::GuiCheatsButton() {
  if (!ProductConfiguration::CheatModeAccessible) return;
  const Rect r = BR(1);
  if (!GameHasCheats()) {
    GreyNotice(r, "(no cheats available\nfor this game)", 10);
  } else if (!STATE::playing) {
    GreyNotice(r, "(cheats only available\nwhen game running)", 8);
  } else if (CaptionedButton(r, "CHEATS", 10, 12)) {
    AUDIO::PlayAccept();
    EnterCheats();
  }
  Gui::color = Color::White();
}

void Test1Paused::GuiResetButton() {
  Gui::color = kResetRed;
  const bool pressed = confirmingReset ? Gui::Button(BR(2), "CONFIRM\nRESET?", OurStyles::BUTTONBASE(fs2))
                                       : Gui::Button(BR(2), "RESET", OurStyles::BUTTONBASE(fs1));
  Gui::color = Color::White();
  if (!pressed) return;
  AUDIO::PlayAccept();
  if (!confirmingReset) {
    confirmingReset = true;
    return;
  }
  confirmingReset = false;
  platform::Log::Info("PAUSE: game reset");
  dispatcher1::entrypoint1(D1OP1::RESET, 0);
  ResumeGame();
}

}  // namespace qb
