// keycodemapping.h -- the six remappable play keys (Left, Right, Up, Down, Fire1, Fire2) as key codes, their
// preferences keys "kcLeft" ... "kcFire2" and the three presets. The play scene loads them when it starts;
// the component is the remapping screen of the scene "keycodemapping".
#pragma once

#include <array>
#include <string>

#include "platform/Types.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Component.h"

namespace qb {

/*
 * One class in two halves. The key store (the static part, keycodemapping.cpp) sits with the input service,
 * low in the tree, because the play scene reads it. The screen (the component's members,
 * screens/keycodemapping_screen.cpp) draws with the UI toolkit and leaves through the scene flow, which sit
 * above input, so its definitions live with the other screens; only the scene "keycodemapping" makes one.
 *
 * While a key waits (ActiveButton 1..6) the screen takes the first key that goes down, in ascending code
 * order and never a mouse button; Escape gives up the wait and keeps the old key. A key already held by
 * another play key is taken as it is: both play keys then answer to it. Nothing reaches the store until SAVE.
 */
class keycodemapping : public platform::Component {
 public:
  static constexpr const char* kSceneName = "keycodemapping";
  static void BuildScene();  // one object "keycodemapping" carrying the screen

  // The codes in memory and the screen's wait, one record for the run. Fields say who sets and who clears them.
  struct KeyState {
    // 0 = no key until LoadKeyCodes, a preset or the screen sets one; nothing reaches the store before SaveKeyCodes.
    int kcLeft = 0, kcRight = 0, kcUp = 0, kcDown = 0, kcFire1 = 0, kcFire2 = 0;
    int ActiveButton = 0;  // 1..6 = the key waiting to be remapped, in the order above: set by the screen's key
                           // buttons, back to 0 when a key is taken or the wait is given up
    int PresetNo = 0;      // the next preset RestoreDefaultKeyCodes applies (modulo 3), advanced by it
  };
  static KeyState& state();

  static void LoadKeyCodes();            // the six keys from the store, defaults as preset 0
  static void SaveKeyCodes();            // the six keys to the store
  static void RestoreDefaultKeyCodes();  // preset PresetNo % 3, then PresetNo + 1; stores nothing

  struct KeySlot {
    const char* prefsKey;  // "kcLeft", ...
    int* code;             // the field of state() it loads into
  };
  static std::array<KeySlot, 6> Slots();  // in the order Left, Right, Up, Down, Fire1, Fire2

  using Preset = std::array<platform::KeyCode, 6>;  // same order as Slots
  static constexpr int kPresetCount = 3;
  static const Preset& PresetAt(int index);  // index modulo 3


  // ---- The screen ----
  void SetActiveButtonTo(int n);  // a second press while a key waits cancels instead
  void SetActiveColor(int n);     // the tint of button n: green while it waits, grey while another does
  static void TinyLabel(const platform::Rect& r, const std::string& text);  // a button's grey caption
  static std::string ButtonCaption(int n);  // "Left" ... "Fire2"

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  static void WatchForNewKey();
  static void Leave();  // to the scene the back handling names
  void GuiKeyButton(int n, platform::Vector2 centre);
};

}  // namespace qb
