// keycodemapping.cpp -- the key store: presets as a table, the six codes loaded from and saved to the store.
#include "input/keycodemapping.h"

#include <string>

#include "platform/io/Prefs.h"
#include "platform/scene/StaticState.h"

namespace qb {

namespace Prefs = platform::Prefs;
using platform::KeyCode;

namespace {

// Preset 0 doubles as the defaults of the stored keys.
constexpr keycodemapping::Preset kPresets[keycodemapping::kPresetCount] = {
    {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftControl,
     KeyCode::Space},
    {KeyCode::A, KeyCode::D, KeyCode::W, KeyCode::S, KeyCode::RightControl, KeyCode::RightShift},
    {KeyCode::J, KeyCode::K, KeyCode::I, KeyCode::M, KeyCode::Alpha1, KeyCode::Alpha2},
};

void ApplyPreset(const keycodemapping::Preset& preset) {
  const auto slots = keycodemapping::Slots();
  for (size_t i = 0; i < slots.size(); ++i) *slots[i].code = static_cast<int>(preset[i]);
}

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { keycodemapping::state() = {}; });

}  // namespace

keycodemapping::KeyState& keycodemapping::state() {
  static KeyState state;
  return state;
}

std::array<keycodemapping::KeySlot, 6> keycodemapping::Slots() {
  KeyState& s = state();
  return {{{"kcLeft", &s.kcLeft},
           {"kcRight", &s.kcRight},
           {"kcUp", &s.kcUp},
           {"kcDown", &s.kcDown},
           {"kcFire1", &s.kcFire1},
           {"kcFire2", &s.kcFire2}}};
}

const keycodemapping::Preset& keycodemapping::PresetAt(int index) {
  const int i = ((index % kPresetCount) + kPresetCount) % kPresetCount;
  return kPresets[i];
}

void keycodemapping::LoadKeyCodes() {
  const auto slots = Slots();
  for (size_t i = 0; i < slots.size(); ++i)
    *slots[i].code = Prefs::GetInt(slots[i].prefsKey, static_cast<int>(kPresets[0][i]));
}

void keycodemapping::SaveKeyCodes() {
  for (const KeySlot& slot : Slots()) Prefs::SetInt(slot.prefsKey, *slot.code);
  Prefs::Save();  // the player pressed SAVE: make it survive a power cut too
}

void keycodemapping::RestoreDefaultKeyCodes() {
  ApplyPreset(PresetAt(state().PresetNo));
  ++state().PresetNo;
}

}  // namespace qb
