// StaticState.h -- one switch that puts every subsystem's static state back to its start value, for tests.
// A subsystem registers its resetter once (usually from a static initialiser); production code never resets.
#pragma once

#include <functional>

namespace qb::platform {

// Registers fn to run on every ResetStaticStateForTests; returns true so it can initialise a static.
bool RegisterStaticReset(std::function<void()> fn);
void ResetStaticStateForTests();

}  // namespace qb::platform
