// StaticState.cpp -- the list of registered resetters.
#include "platform/scene/StaticState.h"

#include <vector>

namespace qb::platform {
namespace {

std::vector<std::function<void()>>& Resetters() {
  // A function-local static is built on the first call, so static initialisers in other source
  // files can register before this file's own statics are set up.
  static std::vector<std::function<void()>> resetters;
  return resetters;
}

}  // namespace

bool RegisterStaticReset(std::function<void()> fn) {
  Resetters().push_back(std::move(fn));
  return true;
}

void ResetStaticStateForTests() {
  for (auto& fn : Resetters()) fn();
}

}  // namespace qb::platform
