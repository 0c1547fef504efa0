// Input.cpp -- turns SDL events into per-frame key, pointer, touch and controller state, and evaluates the
// named axes from their bindings once the frame's events are in.
#include "platform/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <set>

#include "platform/device/Screen.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputRecording.h"
#include "platform/input/RecordingFormat.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/scene/StaticState.h"
#include "wire/Text.h"

namespace qb::platform::Input {
namespace {

constexpr int64_t kMouseFinger = std::numeric_limits<int64_t>::min();  // touch key of the mouse-as-finger
// Compared with an axis's raw strength, before its dead zone is taken off; exactly 0.5 is not yet
// a press.
constexpr float kPressThreshold = 0.5f;

// One connected pad and its last reported state. It has no destructor, so whoever removes an entry
// must close the handle.
struct Controller {
  SDL_JoystickID id = -1;
  SDL_GameController* handle = nullptr;  // owned; null for injected controllers
  std::string name;
  float axis[SDL_CONTROLLER_AXIS_MAX] = {};
  bool button[SDL_CONTROLLER_BUTTON_MAX] = {};
};

// One named axis as of the last EndEvents: raw is its strongest source and value the same after
// the dead zone. The two flags together give the press and release edges.
struct NamedState {
  float raw = 0, value = 0;
  bool pressed = false;      // set by EndEvents
  bool wasPressed = false;   // set by BeginFrame from pressed
};

// Everything Input knows. Edges and typed text are set by HandleEvent and cleared by BeginFrame; held state
// persists until the matching release.
struct InputContext {
  // A key tapped within one frame has both its down and its up bit set while held is already false
  // again.
  std::bitset<kKeyCodeCount> held, down, up;
  std::string typed;
  Vector2 mouse;
  bool mouseIsFinger = false;
  uint64_t presses = 0;                // counted by Press and TouchDown, never cleared
  std::vector<Touch> touches;          // aged by BeginFrame, changed by finger events
  // Matched to touches by index, so each insertion and removal must be made in both lists.
  std::vector<int64_t> touchKeys;      // SDL finger id of each touch, kMouseFinger for the mouse
  std::vector<Controller> controllers;  // connection order
  SDL_JoystickID nextInjectedId = 1'000'000;  // far above SDL's own instance ids
  axes::Bindings bindings;
  bool bindingsLoaded = false;          // LoadDefaultBindings runs on first use when nobody loaded any
  std::vector<NamedState> named;        // parallel to bindings.axes
  // The transparent comparison lets Named look up a string_view without building a string.
  std::set<std::string, std::less<>> warnedNames;
  InputRecorder* recorder = nullptr;    // set by SetRecorder, not owned
};

InputContext& Ctx() {
  static InputContext ctx;
  return ctx;
}

[[maybe_unused]] const bool kRegistered = RegisterStaticReset([] {
  // The handles must be closed before the assignment, which would drop them unclosed. The
  // assignment also forgets the recorder, the bindings and the mouse-as-finger setting.
  for (Controller& c : Ctx().controllers) {
    if (c.handle) SDL_GameControllerClose(c.handle);
  }
  Ctx() = InputContext{};
});

// Code 0 is not a key. MouseKey returns it for buttons it does not know, so Press and Release then
// do nothing.
bool ValidKey(int code) { return code > 0 && code < kKeyCodeCount; }

// Pressing a held key changes nothing, so neither a second edge nor a second count comes from it.
void Press(int code) {
  InputContext& c = Ctx();
  if (!ValidKey(code) || c.held[code]) return;
  c.held[code] = true;
  c.down[code] = true;
  ++c.presses;
}

// Only a held key gives an up edge. The down bit stays, so a quick tap is still seen as a press in
// this frame.
void Release(int code) {
  InputContext& c = Ctx();
  if (!ValidKey(code) || !c.held[code]) return;
  c.held[code] = false;
  c.up[code] = true;
}

// A size of zero counts as one pixel, so that there is always a size to turn finger positions into
// screen fractions with.
float ScreenW() { return static_cast<float>(std::max(1, Screen::width())); }
float ScreenH() { return static_cast<float>(std::max(1, Screen::height())); }

// The lowest finger number no current touch uses, so ids stay small like a phone's.
int FreeFingerId() {
  const auto& touches = Ctx().touches;
  for (int id = 0;; ++id) {
    if (std::none_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; })) return id;
  }
}

int FindTouch(int64_t key) {
  const auto& keys = Ctx().touchKeys;
  auto it = std::find(keys.begin(), keys.end(), key);
  return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

void TouchDown(int64_t key, Vector2 pos) {
  InputContext& c = Ctx();
  int i = FindTouch(key);
  // A second down for a finger still on the screen is ignored. If its touch ended earlier in this
  // frame, a new entry is added beside the ended one, so the end is not lost.
  if (i >= 0 && c.touches[i].phase != TouchPhase::Ended && c.touches[i].phase != TouchPhase::Canceled) return;
  // Ended touches hold their number until BeginFrame removes them: with 0 just ended and 1 still
  // down, the new finger gets 2.
  c.touches.push_back({key == kMouseFinger ? kMouseFingerId : FreeFingerId(), pos, {}, TouchPhase::Began});
  c.touchKeys.push_back(key);
  ++c.presses;
}

// Returns the live touch for key, or null; a touch that already ended this frame is not live.
Touch* LiveTouch(int64_t key) {
  InputContext& c = Ctx();
  for (size_t i = 0; i < c.touches.size(); ++i) {
    TouchPhase p = c.touches[i].phase;
    if (c.touchKeys[i] == key && p != TouchPhase::Ended && p != TouchPhase::Canceled) return &c.touches[i];
  }
  return nullptr;
}

// Several motions in one frame add up: from x 100 to 104 and then 110 leaves a delta of 10. A
// touch that began in this frame stays Began, so its start is not hidden by an early move.
void TouchMotion(int64_t key, Vector2 pos) {
  Touch* t = LiveTouch(key);
  if (!t) return;
  t->deltaPosition = t->deltaPosition + (pos - t->position);
  t->position = pos;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

// The touch stays in the list with its final phase until BeginFrame removes it. A tap that starts
// and ends between two frames is therefore seen only in that phase.
void TouchUp(int64_t key, Vector2 pos, TouchPhase phase) {
  Touch* t = LiveTouch(key);
  if (!t) return;
  t->deltaPosition = t->deltaPosition + (pos - t->position);
  t->position = pos;
  t->phase = phase;
}

void CancelAllTouches() {
  InputContext& c = Ctx();
  for (size_t i = 0; i < c.touches.size(); ++i) {
    // A touch that ended properly in this frame keeps its Ended phase.
    if (c.touches[i].phase != TouchPhase::Ended) c.touches[i].phase = TouchPhase::Canceled;
  }
}

// Both coordinates are one product of fraction and size, which a replay's pixels give back exactly.
Vector2 FingerPosition(const SDL_TouchFingerEvent& e) { return {e.x * ScreenW(), ScreenH() - e.y * ScreenH()}; }

int MouseKey(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return static_cast<int>(KeyCode::Mouse0);
    case SDL_BUTTON_RIGHT: return static_cast<int>(KeyCode::Mouse1);
    case SDL_BUTTON_MIDDLE: return static_cast<int>(KeyCode::Mouse2);
    case SDL_BUTTON_X1: return static_cast<int>(KeyCode::Mouse3);
    case SDL_BUTTON_X2: return static_cast<int>(KeyCode::Mouse4);
    default: return 0;
  }
}

void OnMouseButton(const SDL_MouseButtonEvent& e, bool down) {
  InputContext& c = Ctx();
  // SDL counts y from the top and this state from the bottom: on a screen 1080 high, an event at y
  // 100 is stored as 980. The position is set before the touch calls below, which use it.
  c.mouse = {static_cast<float>(e.x), ScreenH() - static_cast<float>(e.y)};
  int key = MouseKey(e.button);
  down ? Press(key) : Release(key);
  // The left button is then both the key Mouse0 and a touch, so one click adds two to the press
  // count.
  if (c.mouseIsFinger && e.button == SDL_BUTTON_LEFT) {
    down ? TouchDown(kMouseFinger, c.mouse) : TouchUp(kMouseFinger, c.mouse, TouchPhase::Ended);
  }
}

void OnMouseMotion(const SDL_MouseMotionEvent& e) {
  InputContext& c = Ctx();
  c.mouse = {static_cast<float>(e.x), ScreenH() - static_cast<float>(e.y)};
  // With the button up there is no live mouse touch, and the motion only moves the pointer.
  if (c.mouseIsFinger) TouchMotion(kMouseFinger, c.mouse);
}

void OnKey(const SDL_KeyboardEvent& e, bool down) {
  int code = static_cast<int>(KeyCodeFromSdl(e.keysym.sym));
  if (down) {
    // Typed text gets Return and Backspace from key events (SDL's text events carry neither), repeats included.
    if (code == static_cast<int>(KeyCode::Return) || code == static_cast<int>(KeyCode::KeypadEnter)) Ctx().typed += '\r';
    if (code == static_cast<int>(KeyCode::Backspace)) Ctx().typed += '\b';
    // A repeat can arrive for a key that is not held here, for example after the state was reset,
    // and must not look like a fresh press.
    if (!e.repeat) Press(code);
  } else {
    Release(code);
  }
}

// The pointer leads into the list, so it is good only until a controller is connected or removed.
Controller* FindController(SDL_JoystickID id) {
  for (Controller& c : Ctx().controllers) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// A controller button is also key JoystickButton0 + b, held while any controller holds it.
void RefreshJoystickKey(int b) {
  bool any = std::any_of(Ctx().controllers.begin(), Ctx().controllers.end(),
                         [b](const Controller& c) { return c.button[b]; });
  int code = static_cast<int>(KeyCode::JoystickButton0) + b;
  // Buttons beyond the last joystick key code are kept in the controller's own state but have no
  // key.
  if (code > static_cast<int>(KeyCode::JoystickButtonLast)) return;
  // Press and Release ignore calls that change nothing. When two pads hold the same button and one
  // lets go, the key stays held and no up edge appears.
  any ? Press(code) : Release(code);
}

// The device index has a meaning only while adding; from here on the instance id names the
// controller, as it does in SDL's later events.
void OnControllerAdded(int deviceIndex) {
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Log::Warning(std::string("INPUT: Failed to open controller: ") + SDL_GetError());
    return;
  }
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  if (FindController(id)) {
    SDL_GameControllerClose(gc);  // SDL opens refcounted; we keep one reference per controller
    return;
  }
  const char* name = SDL_GameControllerName(gc);
  Ctx().controllers.push_back({id, gc, name ? name : "Controller", {}, {}});
  Log::Info(std::string("INPUT: Controller connected: ") + Ctx().controllers.back().name);
  // The event carried only a device index, so the id and name are handed to the recorder
  // separately.
  if (Ctx().recorder) Ctx().recorder->ControllerConnected(id, Ctx().controllers.back().name);
}

// A joystick the controller database knows arrives again as a controller; any other is only reported.
void OnJoystickAdded(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex)) return;
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
  const char* name = SDL_JoystickNameForIndex(deviceIndex);
  Log::Warning(std::string("INPUT: '") + Log::Printable(name ? name : "joystick") + "' (" + guid +
               ") has no controller mapping and is not read; add one with --controller-mappings FILE");
}

void OnControllerRemoved(SDL_JoystickID id) {
  auto& list = Ctx().controllers;
  auto it = std::find_if(list.begin(), list.end(), [id](const Controller& c) { return c.id == id; });
  if (it == list.end()) return;
  if (it->handle) SDL_GameControllerClose(it->handle);
  list.erase(it);
  // Runs after the erase, so that buttons held only by the removed controller are released with a
  // normal up edge instead of staying held.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) RefreshJoystickKey(b);
}

void OnControllerAxis(const SDL_ControllerAxisEvent& e) {
  Controller* c = FindController(e.which);
  if (!c || e.axis >= SDL_CONTROLLER_AXIS_MAX) return;
  // SDL's range is uneven: -32768 divided by 32767 is slightly below -1, which the clamp corrects.
  c->axis[e.axis] = std::clamp(static_cast<float>(e.value) / 32767.0f, -1.0f, 1.0f);
}

void OnControllerButton(const SDL_ControllerButtonEvent& e, bool down) {
  Controller* c = FindController(e.which);
  if (!c || e.button >= SDL_CONTROLLER_BUTTON_MAX) return;
  c->button[e.button] = down;
  RefreshJoystickKey(e.button);
}

// The value one binding feeds its name this frame.
float SourceValue(const axes::Source& s) {
  InputContext& c = Ctx();
  float v = 0;
  switch (s.kind) {
    case axes::SourceKind::Axis:
      // Among several controllers, the strongest deflection wins, sign kept: 0.2 and -0.7 give
      // -0.7.
      for (const Controller& pad : c.controllers) {
        if (std::fabs(pad.axis[s.id]) > std::fabs(v)) v = pad.axis[s.id];
      }
      // A half axis drops the other direction after the strongest value was chosen. The lower half
      // stays negative, so -0.7 becomes 0.7 only when the binding also inverts it.
      if (s.half > 0) v = std::max(v, 0.0f);
      if (s.half < 0) v = std::min(v, 0.0f);
      break;
    case axes::SourceKind::Button: {
      int code = static_cast<int>(KeyCode::JoystickButton0) + s.id;
      // The down bit is counted with held, so a button tapped within one frame gives 1 for that
      // frame.
      v = (c.held[code] || c.down[code]) ? 1.0f : 0.0f;
      break;
    }
    case axes::SourceKind::Key:
      // A key tapped within one frame still counts for that frame, so its press edge is never lost.
      v = (c.held[s.id] || c.down[s.id]) ? 1.0f : 0.0f;
      break;
  }
  return s.invert ? -v : v;
}

void EnsureBindings() {
  if (!Ctx().bindingsLoaded) LoadDefaultBindings();
}

// Finds an axis by name and loads the default bindings if there are none yet. An unknown name
// gives null and is logged once, not at each query. The pointer is good until bindings are loaded
// again.
const NamedState* Named(std::string_view name) {
  EnsureBindings();
  InputContext& c = Ctx();
  for (size_t i = 0; i < c.bindings.axes.size(); ++i) {
    if (c.bindings.axes[i].name == name) return &c.named[i];
  }
  if (c.warnedNames.find(name) == c.warnedNames.end()) {
    c.warnedNames.emplace(name);
    Log::Warning("INPUT: Unknown axis '" + std::string(name) + "'");
  }
  return nullptr;
}

// Injected events skip SDL's queue: the state has changed by the time the Inject call returns, and
// the recorder sees them like real ones.
void PushEvent(const SDL_Event& e) { HandleEvent(e); }

}  // namespace

// Starts a frame and must run before its events, as it clears the edges and text they set.
// HandleEvent then takes each event, and EndEvents evaluates the named axes from the result.
void BeginFrame() {
  InputContext& c = Ctx();
  c.down.reset();
  c.up.reset();
  c.typed.clear();
  for (size_t i = 0; i < c.touches.size();) {
    Touch& t = c.touches[i];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      c.touches.erase(c.touches.begin() + static_cast<std::ptrdiff_t>(i));
      c.touchKeys.erase(c.touchKeys.begin() + static_cast<std::ptrdiff_t>(i));
      // The next touch has moved into this index, so the index must not advance.
      continue;
    }
    // Fingers still down count as resting until a motion event of the new frame says otherwise.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    ++i;
  }
  // Saved here, before EndEvents overwrites pressed, so that GetButtonDown and GetButtonUp can
  // compare the two frames.
  for (NamedState& n : c.named) n.wasPressed = n.pressed;
}

void HandleEvent(const SDL_Event& e) {
  // The recorder gets the event before it changes the state, and also the kinds that are ignored
  // below.
  if (Ctx().recorder) Ctx().recorder->Event(e);
  switch (e.type) {
    case SDL_KEYDOWN: OnKey(e.key, true); break;
    case SDL_KEYUP: OnKey(e.key, false); break;
    case SDL_TEXTINPUT: Ctx().typed += e.text.text; break;
    // Mouse events SDL makes up from touches are dropped: the touches themselves arrive as finger events.
    case SDL_MOUSEMOTION: if (e.motion.which != SDL_TOUCH_MOUSEID) OnMouseMotion(e.motion); break;
    case SDL_MOUSEBUTTONDOWN: if (e.button.which != SDL_TOUCH_MOUSEID) OnMouseButton(e.button, true); break;
    case SDL_MOUSEBUTTONUP: if (e.button.which != SDL_TOUCH_MOUSEID) OnMouseButton(e.button, false); break;
    case SDL_FINGERDOWN: TouchDown(e.tfinger.fingerId, FingerPosition(e.tfinger)); break;
    case SDL_FINGERMOTION: TouchMotion(e.tfinger.fingerId, FingerPosition(e.tfinger)); break;
    case SDL_FINGERUP: TouchUp(e.tfinger.fingerId, FingerPosition(e.tfinger), TouchPhase::Ended); break;
    // Only touches are cancelled; held keys stay held until their own release arrives.
    case SDL_APP_WILLENTERBACKGROUND: CancelAllTouches(); break;
    case SDL_JOYDEVICEADDED: OnJoystickAdded(e.jdevice.which); break;
    case SDL_CONTROLLERDEVICEADDED: OnControllerAdded(e.cdevice.which); break;
    // In a removal event, which is the instance id, while in the added event above it is a device
    // index.
    case SDL_CONTROLLERDEVICEREMOVED: OnControllerRemoved(e.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: OnControllerAxis(e.caxis); break;
    case SDL_CONTROLLERBUTTONDOWN: OnControllerButton(e.cbutton, true); break;
    case SDL_CONTROLLERBUTTONUP: OnControllerButton(e.cbutton, false); break;
    default: break;
  }
}

// Works out the named axes from held and pressed state. It leaves wasPressed alone, so running it
// again in the same frame, as LoadBindings may do, gives the same result.
void EndEvents() {
  EnsureBindings();
  InputContext& c = Ctx();
  c.named.resize(c.bindings.axes.size());
  for (size_t i = 0; i < c.bindings.axes.size(); ++i) {
    const axes::NamedAxis& axis = c.bindings.axes[i];
    float raw = 0;
    for (const axes::Source& s : axis.sources) {
      float v = SourceValue(s);
      // The strongest source wins; among equally strong ones, the first listed does.
      if (std::fabs(v) > std::fabs(raw)) raw = v;
    }
    NamedState& n = c.named[i];
    n.raw = raw;
    float mag = std::fabs(raw);
    // Rescales what lies beyond the dead zone, so the value starts at 0 at its edge and still
    // reaches 1. With a dead zone of 0.2, a raw -0.6 becomes -(0.4 / 0.8), which is -0.5.
    n.value = mag <= axis.deadZone ? 0.0f : std::copysign((mag - axis.deadZone) / (1.0f - axis.deadZone), raw);
    // Uses the raw strength, so the dead zone does not shift the press point: at 0.55 with a dead
    // zone of 0.2 the value is only 0.4375, yet it counts as pressed.
    n.pressed = mag > kPressThreshold;
  }
}

bool GetKey(int code) { return ValidKey(code) && Ctx().held[code]; }
// Comparing two readings shows whether a key or touch went down in between, even if it is already
// up again.
uint64_t pressCount() { return Ctx().presses; }

bool GetKeyDown(int code) { return ValidKey(code) && Ctx().down[code]; }
bool GetKeyUp(int code) { return ValidKey(code) && Ctx().up[code]; }
const std::string& inputString() { return Ctx().typed; }

Vector2 mousePosition() { return Ctx().mouse; }
// Buttons count from 0 as left, right, middle, the order in which MouseKey assigns them.
bool GetMouseButton(int button) { return GetKey(static_cast<int>(KeyCode::Mouse0) + button); }
bool GetMouseButtonDown(int button) { return GetKeyDown(static_cast<int>(KeyCode::Mouse0) + button); }
bool GetMouseButtonUp(int button) { return GetKeyUp(static_cast<int>(KeyCode::Mouse0) + button); }

int touchCount() { return static_cast<int>(Ctx().touches.size()); }
// An index out of range gives a default Touch instead of failing.
Touch GetTouch(int index) { return index >= 0 && index < touchCount() ? Ctx().touches[index] : Touch{}; }
const std::vector<Touch>& touches() { return Ctx().touches; }
void SetMouseIsFinger(bool on) { Ctx().mouseIsFinger = on; }
bool mouseIsFinger() { return Ctx().mouseIsFinger; }

// An unknown name reads as 0, just like an axis at rest.
float GetAxis(std::string_view name) {
  const NamedState* n = Named(name);
  return n ? n->value : 0.0f;
}
float GetAxisRaw(std::string_view name) {
  const NamedState* n = Named(name);
  return n ? n->raw : 0.0f;
}
bool GetButton(std::string_view name) {
  const NamedState* n = Named(name);
  return n && n->pressed;
}
// True for the one frame in which the axis went past the threshold, judged at EndEvents; during
// event handling it still reflects the earlier evaluation.
bool GetButtonDown(std::string_view name) {
  const NamedState* n = Named(name);
  return n && n->pressed && !n->wasPressed;
}
bool GetButtonUp(std::string_view name) {
  const NamedState* n = Named(name);
  return n && !n->pressed && n->wasPressed;
}

std::vector<std::string> GetJoystickNames() {
  std::vector<std::string> names;
  for (const Controller& c : Ctx().controllers) names.push_back(c.name);
  return names;
}

bool AnyControllerConnected() { return !Ctx().controllers.empty(); }

int AddControllerMappingsFromFile(const std::string& path) {
  // Opened here rather than by SDL's file call, whose error for a missing file says only "Invalid RWops".
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  // The 1 tells SDL to close the file when done, so nothing is closed here. The result is the
  // number of mappings added, or -1 on failure.
  const int added = file ? SDL_GameControllerAddMappingsFromRW(file, 1) : -1;
  if (added < 0)
    Log::Warning("INPUT: controller mappings '" + Log::Printable(path) + "' not read: " + SDL_GetError());
  else if (added == 0)
    Log::Warning("INPUT: controller mappings '" + Log::Printable(path) + "' hold no mapping SDL can read");
  else
    Log::Info("INPUT: " + std::to_string(added) + " controller mappings from '" + Log::Printable(path) + "'");
  return added;
}

// Adds a controller without an SDL device. Its handle is null, so removal closes nothing, and an
// id already present is left as it is.
void ConnectController(int instanceId, const std::string& name) {
  if (FindController(instanceId)) return;
  Ctx().controllers.push_back({instanceId, nullptr, name, {}, {}});
  if (Ctx().recorder) Ctx().recorder->ControllerConnected(instanceId, name);
}

// The recorder is not owned, so it must stay alive until null or another one is set.
void SetRecorder(InputRecorder* recorder) { Ctx().recorder = recorder; }

bool LoadBindings(std::string_view text) {
  axes::Bindings parsed = axes::ParseBindings(text);
  if (parsed.axes.empty()) {
    Log::Warning("INPUT: No axes in the bindings; keeping the old ones");
    // Marked as loaded even so, or the next query would load the defaults.
    Ctx().bindingsLoaded = true;
    return false;
  }
  InputContext& c = Ctx();
  c.bindings = std::move(parsed);
  // Set before EndEvents runs, which would otherwise load the default bindings over these.
  c.bindingsLoaded = true;
  // The old states belong to other axes by index, so they start afresh and are evaluated at once
  // from the keys now held.
  c.named.assign(c.bindings.axes.size(), NamedState{});
  EndEvents();
  for (NamedState& n : c.named) n.wasPressed = n.pressed;  // a button held while loading is no fresh press
  return true;
}

void LoadDefaultBindings() {
  Ctx().bindingsLoaded = true;
  if (std::optional<std::string> text = Resources::TryReadText("Input/axes")) {
    // A resource that yields no axes falls through to the built-in text, just as a missing one
    // does.
    if (LoadBindings(*text)) return;
  } else {
    Log::Warning("INPUT: No resource 'Input/axes.txt'; using the built-in bindings");
  }
  LoadBindings(axes::DefaultBindingsText());
}

namespace Inject {

// Goes through a real key event where the code has one, so typed Return and Backspace work too.
// Other codes reach Press directly and are not seen by the recorder.
void KeyDown(int code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = code >= static_cast<int>(KeyCode::Mouse0) ? SDLK_UNKNOWN : SdlKeycodeFor(code);
  if (e.key.keysym.sym == SDLK_UNKNOWN) {
    Press(code);  // mouse and joystick codes have no keyboard event
    return;
  }
  PushEvent(e);
}

void KeyUp(int code) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  // Chooses the path by the same test as KeyDown, so a press and its release take the same one.
  e.key.keysym.sym = code >= static_cast<int>(KeyCode::Mouse0) ? SDLK_UNKNOWN : SdlKeycodeFor(code);
  if (e.key.keysym.sym == SDLK_UNKNOWN) {
    Release(code);
    return;
  }
  PushEvent(e);
}

void Text(std::string_view utf8) {
  // SDL splits long text into several events of at most 31 bytes; we do the same, on character bounds. Only
  // well-formed UTF-8 has a bound within every 31 bytes: stray continuation bytes would cut nothing, for ever.
  if (!wire::IsWellFormedUtf8(utf8)) {
    Log::Warning("INPUT: typed text '" + Log::Printable(utf8) + "' is not UTF-8; dropped");
    return;
  }
  while (!utf8.empty()) {
    // One byte is left for the terminator, which the zeroed event supplies. With 40 bytes of
    // two-byte characters, 31 would split a character, so 30 go first and 10 follow.
    size_t n = std::min(utf8.size(), sizeof(SDL_TextInputEvent::text) - 1);
    while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    utf8.copy(e.text.text, n);
    PushEvent(e);
    utf8.remove_prefix(n);
  }
}

void PointerMove(Vector2 pointer) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Sint32>(std::lround(pointer.x));
  e.motion.y = static_cast<Sint32>(std::lround(ScreenH() - pointer.y));
  PushEvent(e);
  Ctx().mouse = pointer;  // keep sub-pixel positions exact for tests
  // The event moved the touch to whole pixels. This second motion adds the remaining fraction, so
  // the frame's delta matches the exact pointer.
  if (Ctx().mouseIsFinger) TouchMotion(kMouseFinger, pointer);
}

void PointerButton(int button, bool down) {
  static constexpr Uint8 kSdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,
                                          SDL_BUTTON_X2};
  if (button < 0 || button >= static_cast<int>(std::size(kSdlButtons))) return;
  // OnMouseButton overwrites the position with the event's whole pixels, so the exact one is saved
  // here and put back afterwards.
  Vector2 keep = Ctx().mouse;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = kSdlButtons[button];
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<Sint32>(std::lround(keep.x));
  e.button.y = static_cast<Sint32>(std::lround(ScreenH() - keep.y));
  PushEvent(e);
  Ctx().mouse = keep;
  // A touch begun by this press gets the exact position as well, while its delta stays zero.
  if (Touch* t = LiveTouch(kMouseFinger)) t->position = keep;
}

// Fills the event with pixels measured from the top, as SDL does, and FingerPosition later flips y
// back.
static void Finger(Uint32 type, int64_t sdlFinger, Vector2 pointer) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = sdlFinger;
  e.tfinger.x = pointer.x;
  e.tfinger.y = ScreenH() - pointer.y;
  // Screen fractions as a device sends them, so a recording of injected touches replays the very same.
  PushEvent(FingerNormalised(e, int(ScreenW()), int(ScreenH())));
}

void TouchBegin(int64_t sdlFinger, Vector2 pointer) { Finger(SDL_FINGERDOWN, sdlFinger, pointer); }
void TouchMove(int64_t sdlFinger, Vector2 pointer) { Finger(SDL_FINGERMOTION, sdlFinger, pointer); }
void TouchEnd(int64_t sdlFinger, Vector2 pointer) { Finger(SDL_FINGERUP, sdlFinger, pointer); }

// Uses the event of an app going to the background, which HandleEvent answers by cancelling the
// touches.
void TouchCancelAll() {
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  PushEvent(e);
}

int ControllerConnect(const std::string& name) {
  // Each call takes a new id, starting at 1000000, even for a name used before.
  const SDL_JoystickID id = Ctx().nextInjectedId++;
  ConnectController(id, name);
  return id;
}

void ControllerDisconnect(int instanceId) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = instanceId;
  PushEvent(e);
}

void ControllerAxis(int instanceId, SDL_GameControllerAxis axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = instanceId;
  e.caxis.axis = static_cast<Uint8>(axis);
  // The clamp keeps the product within 16 bits. Rounding can matter at the threshold: 0.5 is sent
  // as 16384 and read back as about 0.500015, which already counts as pressed.
  e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
  PushEvent(e);
}

// The id must come from a connected controller; for an unknown one, OnControllerButton ignores the
// event.
void ControllerButton(int instanceId, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = instanceId;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  PushEvent(e);
}

}  // namespace Inject
}  // namespace qb::platform::Input
