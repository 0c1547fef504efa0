// test1.h -- the play scene controller: prepares the library for the current game, restores its data block,
// builds the picture's surface and camera rig, and steps the game with the player's input (test1_input.cpp) or
// shows a kept run (test1_watch.cpp). The scene "test1" holds one; STATE::currentTest1 points at it.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "bridge/RunJournalPlayer.h"

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

namespace platform {
class Camera;
class SceneObject;
class Transform;
}  // namespace platform
class PresentationSurfaceBase;
class PresentationSurface1;
class PresentationSurface2;

class test1 : public platform::Component {
 public:
  static constexpr const char* kSceneName = "test1";
  static void BuildScene();  // one object "test1" carrying this controller

  static constexpr int MaxAnalogChannels = 4;
  static constexpr int maxTouchesOnSurface = 3;

  // The controller's static state. Fields say who sets and who clears them; the static-state reset puts
  // them back (the hooks empty, until the wiring fills them again).
  struct State {
    // Hooks up to the screens, filled by the app's wiring (see app/Wiring.h). attachPauseMenu puts the pause
    // menu on the play scene's object when the game pauses; createSideButtons makes the side buttons when
    // play starts and returns their touch test (is this pointer position on one of them?), kept as t1sb.
    void (*attachPauseMenu)(platform::SceneObject* playObject) = nullptr;
    std::function<bool(platform::Vector2 pointer)> (*createSideButtons)(test1& play) = nullptr;
    // Hook up to the screens: the controls of a watched run (pause, speed, leave), put on the play scene's
    // object when watching starts.
    void (*attachWatchControls)(test1& play) = nullptr;
    // Set by WatchNext before the scene loads, taken by the next play scene's start: a run to watch, not play.
    std::optional<RunJournal::Parsed> runToWatch;

    float PendingWaitStateTime = 0;          // added to by "wait:"; counted down by the step timing, which holds
                                             // steps back while it is above 0; cleared by the start
    float temporarilyDeactivateTouches = 0;  // set by the pause menu's resume; counted down by the frame, which
                                             // ignores input meanwhile
    std::array<bool, MaxAnalogChannels> AnalogChannelActive{};  // set by SetAnalogChannel, cleared when sent
    std::array<float, MaxAnalogChannels> AnalogChannelValues{};  // set by SetAnalogChannel
    std::array<platform::Vector2, maxTouchesOnSurface> touchesOnSurface{};  // pointer coordinates; filled by the
                                                                            // frame's touch gathering
    int numTouches = 0;                    // touchesOnSurface in use; recounted every frame
    int numTouchesQualifyingForPause = 0;  // those of them that count towards the three-finger pause
  };
  static State state;

  static constexpr auto& attachPauseMenu = state.attachPauseMenu;
  static constexpr auto& createSideButtons = state.createSideButtons;
  static constexpr auto& attachWatchControls = state.attachWatchControls;
  static constexpr float& PendingWaitStateTime = state.PendingWaitStateTime;
  static constexpr float& temporarilyDeactivateTouches = state.temporarilyDeactivateTouches;
  static constexpr std::array<bool, MaxAnalogChannels>& AnalogChannelActive = state.AnalogChannelActive;
  static constexpr std::array<float, MaxAnalogChannels>& AnalogChannelValues = state.AnalogChannelValues;
  static constexpr std::array<platform::Vector2, maxTouchesOnSurface>& touchesOnSurface = state.touchesOnSurface;
  static constexpr int& numTouches = state.numTouches;
  static constexpr int& numTouchesQualifyingForPause = state.numTouchesQualifyingForPause;

  static void SetWaitStateTime(int msec);                          // adds msec / 1000 s to the wait
  static void SetAnalogChannel(int channelNo, float analogValue);  // channels 0-3; others ignored

  // ---- The rig (valid from Start until the scene ends; owned by the scene) ----
  PresentationSurfaceBase* psb = nullptr;  // ps1 or ps2
  PresentationSurface1* ps1 = nullptr;     // text-mode games
  PresentationSurface2* ps2 = nullptr;     // every other game
  platform::SceneObject* TheTopEdge = nullptr;     // 5 units above the surface's centre
  platform::SceneObject* TheBottomEdge = nullptr;  // 5 units below
  platform::Camera* theMainCamera = nullptr;
  float referenceOrthoSize = 5;  // the camera's base half-height in world units
  platform::Transform* CameraSizeController = nullptr;  // the camera's own transform
  platform::Transform* CameraCameraFollower = nullptr;  // its parent anchor, moved by camera following
  platform::Vector3 CameraOffsetAccumulator;
  float LinearReductionPerSizeStep = 0.8f;  // world units per zoom step
  static constexpr float CameraSnappiness = 8.0f;
  static constexpr int maxSizes = 4;  // zoom steps 0 to 3

  bool LastLS = false;         // the screen was wider than tall when the scene started
  float SessionPlaytime = 0;   // play seconds not yet in the statistics
  float gameTime = 0;          // step-timing accumulator
  int currentUnicode = 0;      // the typed character waiting to be sent; 0 for none
  std::function<bool(platform::Vector2 pointer)> t1sb;  // the side buttons' touch test; empty without them

  // ---- Play ----
  void PauseTheGame(bool suspendImmediately);
  void ToggleSize();             // zoom step + 1, wrapping 3 → 0
  void ToggleCameraFollowing();
  void DriveCameraSizeModifier();  // applies the zoom and stores the picture's screen limits
  void FlushPlayTime();
  void ResetAndInitializeAppWithDataAndParameters();
  void BeginJournal();  // the run journal of this play session (bridge/RunJournal)

  // ---- Watching a kept run (test1_watch.cpp) ----
  // The next play scene shows run step by step at the game's rate instead of play: no journal is recorded,
  // no score posted, nothing counted or saved (the frame results drop their events, STATE::WatchingRun).
  static void WatchNext(RunJournal::Parsed run);
  static constexpr int kWatchSpeeds[] = {1, 2, 4};  // steps of the run per game step
  bool Watching() const { return watchPlayer_.has_value(); }
  bool WatchPaused() const { return watchPaused_; }
  bool WatchEnded() const { return watchPlayer_ && watchPlayer_->Done(); }
  int WatchSpeed() const { return watchSpeed_; }
  int WatchStepsPlayed() const { return watchPlayer_ ? watchPlayer_->StepsPlayed() : 0; }
  void SetWatchPaused(bool paused) { watchPaused_ = paused; }
  void SetWatchSpeed(int speed);  // one of kWatchSpeeds; others are ignored
  void NextWatchSpeed();          // 1, 2, 4, 1 ...
  void LeaveWatching();           // back to the game list

  // The system pausing or resuming the app, and the app gaining or losing focus, as the engine reports them.
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  // ---- Input mapping (test1_input.cpp), in the order the frame calls them ----
  void NoteTypedCharacter();  // the first character typed this frame becomes currentUnicode
  void UpdateUnicode();
  void UpdateMouseAndTouchIntoSurfaceTouchList();
  void AddTouchIfItHitsSurface(platform::Vector2 pointer);
  void UpdateOndoInput();
  void MapOndoInputToUserIntents();
  static void SendAnalogInputChannels();
  // At each game step:
  void UpdateSingleSurfaceTouch();
  static void UpdateMapKeyboardToHardKeys();
  static void SendAndClearHardKeys();
  // The controller routines, chosen by SKU.
  static void UpdateOndoInputDefaultUDLR12Digital();
  static void UpdateOndoInput_QRV();
  static void UpdateOndoInput_MOXTIDE();

  // ---- Component ----
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void BuildPresentationAndCamera();
  float BaseHalfHeight() const;  // needs psb
  void PlaceSurface(float u);
  void RefitToScreen();
  bool EscapePressed() const;
  bool StepDue();  // the step timing and the wait; true when this frame makes a game step
  void GameStep();
  void PresentPicture();  // the library's picture onto the surface
  bool GoOnWithKeptRound(const std::string& sku);  // the game's kept round replayed (bridge/KeptRound)
  void UpdateCameraFollowing(bool snap = false);
  void StartWatching();
  void WatchFrame();
  void StopRunning();  // records an interrupted game and flushes the play time; running becomes false
  void SaveChangedDataBlock();  // once a second of play: the block when it changed, with the play time

  static constexpr float kBlockCheckSeconds = 1.0f;
  static constexpr float kResumeFreezeSeconds = 0.5f;  // a resumed round holds still as long as a resumed pause
  bool started_ = false;   // Start got as far as driving the game
  float blockCheckSeconds_ = 0;  // seconds of running play since the block was last asked for
  std::optional<RunJournal::Parsed> watchRun_;   // the run being watched, taken from runToWatch at Start
  std::optional<RunJournalPlayer> watchPlayer_;  // plays watchRun_; empty in play
  int watchSpeed_ = 1;
  bool watchPaused_ = false;
};

}  // namespace qb
