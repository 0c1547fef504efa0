// Input.h -- this frame's keys, typed text, pointer, touches and gamepads, and the named axes bound to them.
// The engine feeds SDL events in once per frame; screens, touch controls and MyInput read; tests and tools
// inject through the same path.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "platform/input/KeyCode.h"

namespace qb::platform {

class InputRecorder;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;            // small and stable for the life of the touch; the lowest free number
  Vector2 position;            // pointer coordinates: pixels, origin bottom left, y up
  Vector2 deltaPosition;       // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

namespace Input {

// Frame hooks, called by the engine in this order once per frame: BeginFrame clears last frame's edges and
// typed text and moves touches on (began/moved become stationary, ended/cancelled ones go); HandleEvent takes
// every pending SDL event; EndEvents works out the named axes and their press edges.
void BeginFrame();
void HandleEvent(const SDL_Event& event);
void EndEvents();

// Keys use KeyCode numbers; mouse buttons are keys too (Mouse0 = 323 is the primary button).
// Down/Up are true on the one frame the key went down/up; a key pressed and released within one frame
// reports both edges and is not held.
bool GetKey(int code);
bool GetKeyDown(int code);
bool GetKeyUp(int code);
inline bool GetKey(KeyCode code) { return GetKey(static_cast<int>(code)); }
inline bool GetKeyDown(KeyCode code) { return GetKeyDown(static_cast<int>(code)); }
inline bool GetKeyUp(KeyCode code) { return GetKeyUp(static_cast<int>(code)); }

// Presses since start-up: keys, mouse and controller buttons going down, touches beginning. What must follow a
// player's own action (opening a web page) notes the count it acted on and waits for it to grow.
uint64_t pressCount();

// This frame's typed characters in UTF-8, "\r" for Return and "\b" for Backspace, in typing order.
// Valid until the next BeginFrame.
const std::string& inputString();

// Pointer position in pointer coordinates (origin bottom left, y up); button 0 primary, 1 secondary, 2 middle.
Vector2 mousePosition();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

// Touches from SDL finger events, plus the mouse as one finger while SetMouseIsFinger(true); that finger's
// id is kMouseFingerId, so a control can tell the mouse from a finger whichever way it arrives.
constexpr int kMouseFingerId = -99;
int touchCount();
Touch GetTouch(int index);  // a default Touch for an index out of range
const std::vector<Touch>& touches();
void SetMouseIsFinger(bool on);
bool mouseIsFinger();

// Named axes ("Horizontal", "Vertical", "Joy3".."Joy8") and buttons ("Fire1".."Fire8", "Jump", "Submit",
// "Cancel") as bound by LoadBindings. GetAxis is the strongest source after the name's dead zone, rescaled
// to -1..1; GetAxisRaw is the strongest source as is. A button is pressed while |GetAxisRaw| > 0.5; Down/Up
// are its edges against the previous frame. An unknown name reads 0/false and is logged once.
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);

// Names of the connected controllers, in connection order.
std::vector<std::string> GetJoystickNames();
bool AnyControllerConnected();  // GetJoystickNames() is not empty, without building it
// Adds a controller that no SDL device stands behind (injected or replayed); its events name it by id.
void ConnectController(int instanceId, const std::string& name);

// While a recorder is set, every event HandleEvent takes and every controller that connects is written to it
// (--record). Not owned; the engine sets it and clears it before the recorder goes.
void SetRecorder(InputRecorder* recorder);

// Controllers are read through SDL's game controller database, so a known pad's buttons arrive under their
// positional names (a is the bottom face button on every pad) and the glyphs name the button the player sees.
// A pad the database lacks is reported when it connects and stays unread; a text file of mappings in the
// database's format adds pads (and replaces mappings) for this run. Returns the number of mappings taken, or
// -1 with an "INPUT:" line when the file cannot be read.
int AddControllerMappingsFromFile(const std::string& path);

// Replaces the bindings with the ones in text (the format of resource "Input/axes.txt"); bad lines are
// logged and skipped. Returns false when nothing usable was found (the old bindings then stay).
bool LoadBindings(std::string_view text);
// Loads "Input/axes.txt" through Resources; the bindings built into the code when it is missing.
void LoadDefaultBindings();

// Injection for tests and tools. Each call is turned into the SDL event a real device would send and goes
// through HandleEvent, so it takes effect in the current frame; call between BeginFrame and EndEvents (the
// harness step does this), or call EndEvents again to refresh the named axes. Touch positions pass through
// SDL's screen fractions like a device's, so one may come back a float step off the pointer given.
namespace Inject {
void KeyDown(int code);
void KeyUp(int code);
void Text(std::string_view utf8);
void PointerMove(Vector2 pointer);              // pointer coordinates
void PointerButton(int button, bool down);      // at the current pointer position
void TouchBegin(int64_t sdlFinger, Vector2 pointer);
void TouchMove(int64_t sdlFinger, Vector2 pointer);
void TouchEnd(int64_t sdlFinger, Vector2 pointer);
void TouchCancelAll();                           // what SDL reports as the app losing its touches
int ControllerConnect(const std::string& name);  // returns the controller's instance id
void ControllerDisconnect(int instanceId);
void ControllerAxis(int instanceId, SDL_GameControllerAxis axis, float value);  // -1..1 (triggers 0..1)
void ControllerButton(int instanceId, SDL_GameControllerButton button, bool down);
}  // namespace Inject

}  // namespace Input
}  // namespace qb::platform
