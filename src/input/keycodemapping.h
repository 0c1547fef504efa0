// keycodemapping.h -- the six remappable play keys (Left, Right, Up, Down, Fire1, Fire2) as key codes, their
// preferences keys "kcLeft" ... "kcFire2" and the three presets. The play scene loads them when it starts;
// the component is the remapping screen of the scene "keycodemapping".
#pragma once

#include <array>

#include "platform/input/KeyCode.h"
#include "platform/scene/Component.h"

namespace qb {

class keycodemapping : public platform::Component {
 public:
  // The codes in memory (0 = no key until loaded); nothing reaches the store before SaveKeyCodes.
  static int kcLeft, kcRight, kcUp, kcDown, kcFire1, kcFire2;
  static int ActiveButton;  // 0 = none; 1..6 = the key waiting to be remapped, in the order above
  static int PresetNo;      // the next preset RestoreDefaultKeyCodes applies (modulo 3); 0 at every start

  static void LoadKeyCodes();            // the six keys from the store, defaults as preset 0
  static void SaveKeyCodes();            // the six keys to the store
  static void RestoreDefaultKeyCodes();  // preset PresetNo % 3, then PresetNo + 1; stores nothing

  struct KeySlot {
    const char* prefsKey;  // "kcLeft", ...
    int* code;             // the static field it loads into
  };
  static std::array<KeySlot, 6> Slots();  // in the order Left, Right, Up, Down, Fire1, Fire2

  using Preset = std::array<platform::KeyCode, 6>;  // same order as Slots
  static constexpr int kPresetCount = 3;
  static const Preset& PresetAt(int index);  // index modulo 3

  static void ResetStaticState();
};

}  // namespace qb
