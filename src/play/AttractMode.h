// AttractMode.h -- the main menu's live demo: the game under the cursor run silently at 30 steps a second into
// a single-texture surface the menu draws in its details panel, replaying the player's best run of it over and
// over where one is kept, else with made-up input. While one exists the frame results drop sounds and events.
#pragma once

#include <optional>
#include <string>

#include "bridge/RunJournalPlayer.h"
#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class PresentationSurface2;
class Zelk2DGame;

class AttractMode : public platform::Component {
 public:
  static constexpr float kStepSeconds = 1.0f / 30;

  // A new scene object "AttractMode.Create();" carrying the demo; owned by the scene, so it ends with the
  // main menu that made it.
  static AttractMode* Create();
  static bool IsRunning();  // a demo exists, i.e. the main menu is open

  // The static state; the static-state reset puts it back.
  struct State {
    AttractMode* running = nullptr;  // the demo in existence; set on Awake, cleared when it is destroyed
  };
  static State state;

  int gameindex = -1;  // catalogue index of the game being demonstrated; -1 before the first
  PresentationSurface2* ps = nullptr;  // the demo's picture; null while no game is demonstrated
  platform::Vector2 CurrentGameResolution;
  int moveFrame = 0, fireFrame = 0;  // steps since the last move and the last fire change
  int HardKeys = 0;                  // HARDKEY bits sent with every step
  float time = 0;                    // step-timing accumulator
  float frameTime = kStepSeconds;

  // The player's best run being shown, one step per demo step; empty for the random demo.
  std::optional<RunJournal::Parsed> bestRun;
  std::optional<RunJournalPlayer> bestRunPlayer;  // plays bestRun
  std::string bestRunLabel;                        // the panel's "YOUR BEST: N", made once a game change
  bool ShowsBestRun() const { return bestRunPlayer.has_value(); }

  void Awake() override;
  void Update() override;
  void OnDisable() override;  // the menu closes: LOSE, answer processed
  void OnDestroy() override;

 private:
  void CheckForGameChange();
  void SelectGame();
  void CreateSurface(platform::Vector2 resolution);
  bool SelectBestRun(const Zelk2DGame& game);  // false when the game has no best run to show
  void StepBestRun();
  void ChooseInput();
  void Move(int frameCap);
  void Fire(int frameCap);
  void WiggleAllButtons();
  void TapTheScreen();
};

}  // namespace qb
