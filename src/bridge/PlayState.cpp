// PlayState.cpp -- the shared play state and its reset.
#include "bridge/PlayState.h"

#include "platform/scene/StaticState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qb {

namespace {

[[maybe_unused]] const bool registered = platform::RegisterStaticReset([] { PlayState::state = {}; });

}  // namespace

PlayState::State PlayState::state;

}  // namespace qb

#ifdef __EMSCRIPTEN__
// What the browser bench reads of play: 1 while the game reports it is being played (not its title or demo).
extern "C" EMSCRIPTEN_KEEPALIVE int quillbox_playing() { return qb::PlayState::playing ? 1 : 0; }
#endif
