// STATE.h -- the global play state shared by the play screen, the input producers, the touch controls and
// the pause menu, and the parser that carries out the commands a game answers after each step.
// Fed by dispatcher1 (cheat steps), the play screen, the attract demo and the pause menu.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/dispatcher1.h"
#include "platform/Types.h"

namespace qb {

namespace platform {
class SceneObject;
}
class test1;
class Test1Paused;

/*
 * Where the commands go. The parser owns the parsing, the logging and the attract-mode rules of every
 * command; what a command finally does belongs to another subsystem, which installs its function here
 * when it is built. A member left empty means that subsystem is not in the app yet: the command is still
 * parsed and validated (and logs what it must), and then nothing further happens. Statistics, the palette,
 * the step rate, the camera, "playing:" and "url:" need no target: the parser carries them out itself.
 */
struct FrameResultTargets {
  std::function<void()> MuteAll;                                          // audio: AUDIO.MuteAll
  std::function<void(const std::string& name, float volume, float pitch)> PlaySound;  // audio: AUDIO.Play
  std::function<void(const std::string& command)> SynthCommand;           // audio: SYNTH.Command
  // sliding messages: SlidingMessage.Create; y is the screen y asked for by "msgy:", if any
  std::function<void(const std::string& text, std::optional<float> y)> CreateMessage;
  std::function<void(const std::string& text)> CreateBad;   // sliding messages: SlidingMessage.CreateBad
  std::function<void(const std::string& text)> CreateInfo;  // sliding messages: SlidingMessage.CreateInfo
  std::function<void()> ResetMessages;                      // sliding messages: SlidingMessage.Reset
  // overlays: DrawTextures.DrawTexture at a GUI point (pixels, origin top left)
  std::function<void(const std::string& texture, platform::Vector2 guiPoint, float scale)> DrawTexture;
  std::function<void(const std::string& sku)> StartGame_LateReveal;  // event reporting
  std::function<void(const std::string& event)> SendAppEvent;        // event reporting, with the game id
  std::function<void(const std::string& event)> ReportNativeFinishgameEvent;  // platform leaderboards
  std::function<void(int msec)> SetWaitStateTime;  // play screen: test1.SetWaitStateTime
  std::function<void(bool suspendImmediately)> PauseTheGame;  // play screen: currentTest1->PauseTheGame
  std::function<bool()> AttractModeIsRunning;  // attract demo: AttractMode.IsRunning (false when empty)
};

struct STATE {
  // Global play state (see each field for who sets it).
  static platform::SceneObject* CurrentUIButtons;  // the touch controls now shown; set by the layout factory
  static int hardkeys;            // HARDKEY bits since the last step; the play screen sends and clears them
  static bool DebugModeEnabled;   // developer mode; false at start
  static bool running;            // the play scene is active and not paused
  static bool playing;            // a game is in progress, as the game's "playing:" says
  static bool otherTouchInputAvailable;
  static platform::Vector2 otherTouchInputXY;  // fractions of the game's width and height
  static test1* currentTest1;                  // the play scene controller, while there is one
  static Test1Paused* currentTest1Paused;      // the pause menu, while it is shown
  static std::optional<float> SlidingMessageYPos;  // screen y for the next message ("msgy:")
  static float PresentationScreenTop, PresentationScreenBottom;  // picture edges, pixels from the screen bottom

  static FrameResultTargets targets;

  // Carries out the ";"-separated commands of one answer, in order; nothing in it can stop the rest.
  static void process_oneframe_results(const std::string& results);
  static bool AttractModeRunning();
  static void DispatchOP1AndProcessResults(D1OP1 op, int arg);
  static void DispatchOP2AndProcessResults(D1OP2 op, const std::string& arg);

  // Game pixel to GUI point (pixels, origin top left) for the picture between the vertical limits; (0, 0)
  // while the limits or the resolution are not known.
  static platform::Vector2 GameCoordinatesToGui(int x, int y);
  static void ProcessAvailableUserintent(int x, int y, const std::string& userintent);  // glyphs on TV only
  static platform::Color32 ParseHexTripletToColor(std::string_view s);  // "RRGGBB"; a bad pair reads 0
  static void SetPresentationVerticalLimits(float top, float bottom);
  static std::string TimeFormatter(float seconds);  // "299s", "5m"
  static void TriggerGlobalPause();
  // Clears the sliding messages and loads the scene; nullopt reloads the active scene.
  static void GotoScene(const std::optional<std::string>& name);

  static void ResetStaticState();
};

}  // namespace qb
