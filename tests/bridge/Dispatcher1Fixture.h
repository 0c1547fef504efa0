// Dispatcher1Fixture.h -- what the dispatcher tests share: clean static state around each test and a
// one-game catalogue, so the calls that read the current game have one.
#pragma once

#include <memory>
#include <string>

#include "bridge/dispatcher1.h"
#include "platform/scene/StaticState.h"

namespace qb::testing {

// The catalogue with one enabled game of this SKU and resolution.
inline void UseOneGame(const std::string& sku, int width = 160, int height = 160) {
  auto game = std::make_shared<Zelk2DGame>(0);
  game->appsku = sku;
  game->resolutions = {{static_cast<float>(width), static_cast<float>(height)}};
  dispatcher1::UseGamesForTests({game});
}

// Declare before a FakeGameLibrary member: the reset would undo the fake's installation.
struct CleanStaticState {
  CleanStaticState() { platform::ResetStaticStateForTests(); }
  ~CleanStaticState() { platform::ResetStaticStateForTests(); }
};

}  // namespace qb::testing
