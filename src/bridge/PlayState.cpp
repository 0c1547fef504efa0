// PlayState.cpp -- the shared play state and its reset.
#include "bridge/PlayState.h"

#include "platform/scene/StaticState.h"

namespace qb {

namespace {

[[maybe_unused]] const bool registered = platform::RegisterStaticReset([] { PlayState::state = {}; });

}  // namespace

PlayState::State PlayState::state;

}  // namespace qb
