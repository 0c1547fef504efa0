// Test1Paused.h -- the pause menu over the frozen game: resume, reset (with a second press), leave for the game
// list, the volume step, and the cheat and control-adjustment pages; on a TV a reduced page driven by the
// controller. The play scene attaches it to its own object whenever the game pauses (through the app's
// wiring); resuming destroys it.
#pragma once

#include <optional>
#include <string>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class AdjustGameControls;
class SelectAvailableCheat;
class fpsLimiter;

enum class PauseMode : int { MAIN_PAUSE_MENU = 0, ADJUSTING_CONTROLS = 1, SELECTING_CHEAT = 2 };

class Test1Paused : public platform::Component {
 public:
  static constexpr int buttonRows = 3;
  static constexpr float kResumeFreezeSeconds = 0.5f;  // the play scene ignores input this long after resuming
  static constexpr float kLowTapHeight = 0.4f;  // of the shorter screen side: a press lower than this resumes

  // Adds the menu to go and makes it STATE::currentTest1Paused.
  static Test1Paused* Attach(platform::SceneObject* go);

  // On a sub-page back to the main page; on the main page play resumes (input frozen for half a second) and
  // the menu and its pages go.
  void ResumeGame();
  void QuitToGameList();
  void DoQuitAppropriateForBuild();  // this build carries many games: the game list
  void EnterControls();              // the controls page, made on first use
  static platform::Rect BR(int n);  // the grid: two columns of three rows, n = column × 3 + row

  PauseMode pauseMode = PauseMode::MAIN_PAUSE_MENU;
  AdjustGameControls* agc = nullptr;    // made on first use, kept until resume; owned by the scene object
  SelectAvailableCheat* sac = nullptr;  // the same
  // In a window the menu over the frozen game runs at the limiter's 30 frames a second: its pulsing RESUME
  // changes every frame, and a present costs about as much as the rest of the frame. Owned by the scene object.
  fpsLimiter* limiter = nullptr;
  int saveControlSchemeNo = 0;
  bool savePlaying = false;  // STATE::playing when the menu opened: the controls page shows a round's controls
  std::optional<std::u32string> saveMotion8characters;  // the pad's typed characters when the menu opened
  int fs1 = 16;
  int fs2 = 14;
  bool confirmingReset = false;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  void Tick_CTRLR_TV();
  void EnterCheats();
  void StepVolume(int by);
  void GuiDarkening();
  void GuiCTRLR_TV();
  void GuiShared();
  void GuiResumeButton();
  void GuiLandscapeLeaveButton();
  void GuiMainPause();
  void GuiControlsButton();
  static void GreyNotice(const platform::Rect& r, const char* text, int size);
  void GuiCheatsButton();
  void GuiResetButton();
};

}  // namespace qb
