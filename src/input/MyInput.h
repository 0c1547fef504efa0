// MyInput.h -- the one input service for gamepad and keyboard: stick levels, thresholded directions, buttons,
// the escape button and press edges against the values stored at the end of the previous frame.
// Read by the menus and the play scene through MyInput::Instance().
#pragma once

#include <initializer_list>
#include <string_view>

#include "input/OndoSingleton.h"

namespace qb::platform {
class Engine;
}

namespace qb {

/*
 * How it works
 *
 * Every reading goes to the platform's named axes at the moment of the call ("Horizontal", "Fire1", ...;
 * their bindings are the resource "Input/axes.txt"). An edge compares the reading with the Prev* fields,
 * which an end-of-frame hook of the engine refreshes after every other callback of the frame, so all
 * readers in one frame see the same edge. Buttons are read only on builds that read the controller (TV):
 * elsewhere they are false, while the keyboard's Escape and Return still give EscapeButtonDown and
 * AcceptButtonDown. The escape rules tell play from the menus by asking gameRunning.
 */
class MyInput : public SingletonComponent {
 public:
  static constexpr float kThreshold = 0.5f;

  static MyInput* Instance() { return OndoSingleton<MyInput>::Instance(); }  // null once quitting

  // Whether a game is running (STATE::running), a hook the app's wiring fills (see app/Wiring.h); while
  // empty the menus' rules apply.
  static bool (*gameRunning)();

  // Levels.
  float AxisX1() const;  // the stronger of "Horizontal" and "Joy5" inverted; a tie goes to "Joy5"
  float AxisY1() const;  // the stronger of "Vertical" and "Joy6"; a tie goes to "Joy6"
  float AxisX2() const;  // "Joy3"
  float AxisY2() const;  // "Joy4"
  bool Button1() const;  // "Fire1"
  bool Button2() const;  // "Fire2"
  bool Button3() const;  // "Fire3"
  bool Button4() const;  // "Jump"
  bool ButtonEscape() const;

  // Thresholded levels (strict: beyond 0.5).
  bool AxisX1Right() const { return AxisX1() > kThreshold; }
  bool AxisX1Left() const { return AxisX1() < -kThreshold; }
  bool AxisY1Up() const { return AxisY1() > kThreshold; }
  bool AxisY1Down() const { return AxisY1() < -kThreshold; }
  bool GetGoRight() const { return AxisX1Right(); }
  bool GetGoLeft() const { return AxisX1Left(); }
  bool GetGoUp() const { return AxisY1Up(); }
  bool GetGoDown() const { return AxisY1Down(); }
  bool GetGoFire1() const { return Button1(); }
  bool GetGoFire2() const { return Button2(); }

  // Edges: true on the first frame of a press.
  bool Button1Down() const { return Button1() && !PrevButton1; }
  bool Button2Down() const { return Button2() && !PrevButton2; }
  bool Button3Down() const { return Button3() && !PrevButton3; }
  bool Button4Down() const { return Button4() && !PrevButton4; }
  bool ButtonEscapeDown() const { return ButtonEscape() && !PrevButtonEscape; }
  bool AxisX1GoRight() const { return AxisX1() > kThreshold && PrevX1 <= kThreshold; }
  bool AxisX1GoLeft() const { return AxisX1() < -kThreshold && PrevX1 >= -kThreshold; }
  bool AxisY1GoUp() const { return AxisY1() > kThreshold && PrevY1 <= kThreshold; }
  bool AxisY1GoDown() const { return AxisY1() < -kThreshold && PrevY1 >= -kThreshold; }
  bool EscapeButtonDown() const;  // the Escape key this frame, or the escape-button edge
  bool AcceptButtonDown() const;  // the Return key this frame, or the button-1 edge on a controller build

  // Shoulders: any of the right ("Fire4", "Fire6", "Fire8") or left ("Fire3", "Fire5", "Fire7") axes
  // beyond the threshold.
  bool GetOneSide() const;
  bool GetTwoSide() const;
  static bool GetAnyAxisArray(std::initializer_list<std::string_view> names);

  // The previous frame's values, written by StorePreviousValues.
  bool PrevButton1 = false, PrevButton2 = false, PrevButton3 = false, PrevButton4 = false;
  bool PrevButtonEscape = false;
  float PrevX1 = 0, PrevY1 = 0;
  void StorePreviousValues();  // the end-of-frame hook calls it

  void Awake() override;      // hooks StorePreviousValues into the engine's end of frame
  void Update() override;     // hooks late when the service was made before the engine started
  void OnDestroy() override;  // unhooks

 private:
  bool ReadsController() const;
  void HookEndOfFrame();
  platform::Engine* engine_ = nullptr;
  int hookId_ = 0;
};

}  // namespace qb
