// PlayLink.cpp -- the touch controls' guarded calls up into play.
#include "touch/PlayLink.h"

#include "platform/scene/StaticState.h"

namespace qb {

namespace {

[[maybe_unused]] const bool registered = platform::RegisterStaticReset([] { PlayLink::state = {}; });

}  // namespace

PlayLink::State PlayLink::state;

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
