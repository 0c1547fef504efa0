// D1StepRate.cpp -- counting game steps per wall-clock second.
#include "bridge/D1StepRate.h"

#include "platform/scene/Time.h"

namespace qb {

D1StepRate::State D1StepRate::state;

void D1StepRate::CountStep() {
  ++frameCounter;
  const int second = wallClockSeconds ? wallClockSeconds() : platform::Time::Now().second;
  if (second != lastSecond) {
    apparentFrameRate = frameCounter;
    frameCounter = 0;
    lastSecond = second;
  }
}

}  // namespace qb
