// options.cpp -- the options screen's keys, its button column and the debug extras.
#include "screens/options.h"

#include <cmath>
#include <string>

#include "audio/AUDIO.h"
#include "input/configure.h"
#include "input/keycodemapping.h"
#include "online/CreditsReader.h"
#include "persistence/SETTINGS.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"
#include "screens/Escape.h"
#include "screens/ThreeTouchTimerToggleEnableAll.h"
#include "screens/credits.h"
#include "ui/BuildDate.h"
#include "ui/ColorSchemes.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"

namespace qb {

namespace Gui = platform::Gui;
using platform::Color;
using platform::KeyCode;
using platform::Rect;

namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The title's place, which the button column starts below.
Rect TitleRect() { return MR::SR(0.2f, 0.01f, 0.6f, 0.1f); }

// The developer scenes of the debug buttons.
struct DeveloperScene {
  const char* label;
  const char* scene;
};
// Each entry becomes one more button at the foot of the column, in this order and in debug mode
// only; a new developer scene needs just a new line here.
constexpr DeveloperScene kDeveloperScenes[] = {
    {"TEST P.S.", "ztestonly_presentation_surface"},
    {"TEST P.S.2", "ztestonly_presentation_surface2"},
    {"SOUND AUDIT", "ztestonly_sound_audition"},
};

}  // namespace

void options::BuildScene() { platform::SceneObject::Create("options")->AddComponent<options>(); }

void options::DoKeyboard() {
  AUDIO::PlayAccept();
  STATE::GotoScene(std::string(keycodemapping::kSceneName));
  Escape::SetDestination(kSceneName);  // the remapping screen has no back handling of its own
}

void options::DoCredits() {
  AUDIO::PlayAccept();
  STATE::GotoScene(std::string(credits::kSceneName));
}

void options::DoBackgroundCycle() {
  AUDIO::PlayAccept();
  SETTINGS::SetBGColorNo(SETTINGS::BGColorNo() + 1);  // past the last colour comes the first
  // The number is read back from SETTINGS because the sum passed in may have run past the last
  // colour.
  ColorSchemes::SetCameraBackground(SETTINGS::BGColorNo());
}

void options::DoDemoChoice() {
  AUDIO::PlayAccept();
  SETTINGS::SetRandomDemoAlways(!SETTINGS::RandomDemoAlways());
}

// Applies the stored background colour at once, so the screen opens in the colour that
// DoBackgroundCycle last saved.
void options::Start() {
  sceneObject()->AddComponent<Escape>();
  BuildDate::AddIfNotPresent();
  ThreeTouchTimerToggleEnableAll::Attach(sceneObject(), [] {});
  ColorSchemes::SetCameraBackground(SETTINGS::BGColorNo());
  CreditsReader::Create();
}

// The keys call the same functions as the buttons, so both routes share one sound and one effect.
void options::Update() {
  if (platform::Input::GetKeyDown(KeyCode::K)) DoKeyboard();
  if (platform::Input::GetKeyDown(KeyCode::C)) DoCredits();
  if (platform::Input::GetKeyDown(KeyCode::B)) DoBackgroundCycle();
  if (platform::Input::GetKeyDown(KeyCode::D)) DoDemoChoice();
}

void options::OnGUI() {
  if (STATE::DebugModeEnabled) GuiTVSwitch();
  Gui::color = Color::White();
  Gui::Label(TitleRect(), "OPTIONS", OurStyles::LABELCJ(32));
  GuiButtonColumn();
  if (STATE::DebugModeEnabled) GuiExpertBlink();
}

// Treats this run as a TV or not until it ends; nothing is stored.
void options::GuiTVSwitch() {
  // Without a configure instance there is no flag to show or flip, so the switch is not drawn.
  configure* device = configure::Instance();
  if (!device) return;
  Gui::color = device->TV ? Color::Cyan() : kGrey;
  if (Gui::Button(MR::FR(0.9f, 0.2f, 0.1f, 0.1f), "TV", OurStyles::BUTTONBASE(12))) {
    AUDIO::PlayAccept();
    device->TV = !device->TV;
  }
  // The tint is global drawing state and would colour whatever is drawn next.
  Gui::color = Color::White();
}

// Lays the buttons out from the title down. With a title of height h, each row starts 1.2h below
// the one before, which leaves a gap of 0.2h.
void options::GuiButtonColumn() {
  Rect r = TitleRect();
  const float step = 1.2f * r.height;
  // Moves the shared rectangle down before drawing, so every call uses up a row, pressed or not.
  auto next = [&](const std::string& text, int size) {
    r.y += step;
    return Gui::Button(r, text, OurStyles::BUTTONBASE(size));
  };
  if (next(std::string("AUDIO: ") + CurrentVolumeName(), 20)) {
    AUDIO::PlayAccept();
    SETTINGS::SetVolumeLevel(SETTINGS::VolumeLevel() + 1);
  }
  // The device test must come first: off the desktop next is then not called and no empty row is
  // left. CREDITS starts 3.6h below the title's top on a desktop, 2.4h elsewhere.
  if (platform::Device::isDesktop() && next("KEYBOARD", 20)) DoKeyboard();
  if (next("CREDITS", 20)) DoCredits();
  if (next("BG COLOR", 20)) DoBackgroundCycle();
  if (next(SETTINGS::RandomDemoAlways() ? "DEMO: RANDOM" : "DEMO: MY BEST", 20)) DoDemoChoice();
  if (!STATE::DebugModeEnabled) return;
  for (const DeveloperScene& scene : kDeveloperScenes) {
    if (!next(scene.label, 18)) continue;
    AUDIO::PlayAccept();
    STATE::GotoScene(std::string(scene.scene));
  }
}

void options::GuiExpertBlink() {
  const float t = platform::Time::unscaledTime();
  // Shown in the first half of each second: at 12.3 s the fraction 0.3 draws the label, at 12.7 s
  // it is skipped. Unscaled time keeps the blink steady whatever the game's time scale.
  if (t - std::floor(t) >= 0.5f) return;
  Gui::Label(MR::FR(0.6f, 0.95f, 0.39f, 0.04f), "Expert Mode Enabled", OurStyles::LABELRJ(12));
}

}  // namespace qb
