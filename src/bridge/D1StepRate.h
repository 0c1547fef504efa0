// D1StepRate.h -- dispatcher1's count of game steps (ONEFRAME calls) per wall-clock second, which the
// developer overlay of the play screen shows. Counted by the entry points; read through dispatcher1.
#pragma once

#include <functional>

namespace qb {

struct D1StepRate {
  // Fields say who sets and who clears them; dispatcher1::ResetStaticState puts them back.
  struct State {
    int frameCounter = 0;       // advanced by CountStep; cleared when the seconds field changes
    int apparentFrameRate = 0;  // set by CountStep when the seconds field changes: the count of the second before
    int lastSecond = 0;         // the seconds field CountStep saw last
    std::function<int()> wallClockSeconds;  // the wall clock's seconds field (0-59); set by tests to step time
                                            // by hand; empty: the local clock
  };
  static State state;

  static constexpr int& frameCounter = state.frameCounter;
  static constexpr int& apparentFrameRate = state.apparentFrameRate;
  static constexpr int& lastSecond = state.lastSecond;
  static constexpr std::function<int()>& wallClockSeconds = state.wallClockSeconds;

  // One game step: the call that finds a new seconds field publishes the count of the second before.
  static void CountStep();
};

}  // namespace qb
