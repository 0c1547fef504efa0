// PlayLink.cpp -- the touch controls' guarded reads and writes of the play state.
#include "touch/PlayLink.h"

namespace qb {

int* PlayLink::hardkeys = nullptr;
const bool* PlayLink::running = nullptr;
const bool* PlayLink::playing = nullptr;
const bool* PlayLink::DebugModeEnabled = nullptr;
bool* PlayLink::otherTouchInputAvailable = nullptr;
platform::Vector2* PlayLink::otherTouchInputXY = nullptr;
platform::SceneObject** PlayLink::CurrentUIButtons = nullptr;
bool (*PlayLink::PauseMenuOpen)() = nullptr;
void (*PlayLink::SetAnalogChannel)(int, float) = nullptr;
void (*PlayLink::TriggerGlobalPause)() = nullptr;
void (*PlayLink::DispatchOP2AndProcessResults)(D1OP2, const std::string&) = nullptr;

void PlayLink::AddHardKeys(int bits) {
  if (hardkeys) *hardkeys |= bits;
}

bool PlayLink::Running() { return running && *running; }
bool PlayLink::Playing() { return playing && *playing; }
bool PlayLink::DebugMode() { return DebugModeEnabled && *DebugModeEnabled; }
bool PlayLink::PauseMenuShown() { return PauseMenuOpen && PauseMenuOpen(); }

void PlayLink::OfferTouch(platform::Vector2 xy) {
  if (!otherTouchInputAvailable || !otherTouchInputXY) return;
  *otherTouchInputAvailable = true;
  *otherTouchInputXY = xy;
}

platform::SceneObject* PlayLink::Container() { return CurrentUIButtons ? *CurrentUIButtons : nullptr; }

void PlayLink::SetContainer(platform::SceneObject* container) {
  if (CurrentUIButtons) *CurrentUIButtons = container;
}

void PlayLink::SendAnalog(int channel, float value) {
  if (SetAnalogChannel) SetAnalogChannel(channel, value);
}

void PlayLink::Pause() {
  if (TriggerGlobalPause) TriggerGlobalPause();
}

void PlayLink::Dispatch(D1OP2 op, const std::string& arg) {
  if (DispatchOP2AndProcessResults) DispatchOP2AndProcessResults(op, arg);
}

}  // namespace qb
