// FramePacer.h -- holds a windowed loop to the display's refresh when nothing else does (no vsync, or a frame that
// was not presented): it sleeps until the frame's due time on the monotonic clock, with no spinning. The engine owns one.
#pragma once

#include <cstdint>

namespace qb::platform {

/*
 * The sleep is absolute (clock_nanosleep with TIMER_ABSTIME on CLOCK_MONOTONIC): it ends at the due time however
 * long the frame took, so no frame time is slept twice and there is no need to wake early and spin on the clock.
 * Due times follow each other one period apart; a frame that ran past its due time starts a new period from now
 * rather than hurrying to catch up.
 */
class FramePacer {
 public:
  void SetPeriod(double seconds);  // 0 or less: no pacing at all
  double period() const { return double(periodNs_) / 1e9; }

  void WaitForNextFrame();  // sleeps until the due time, then moves it on by a period
  void Restart();           // a frame just waited for the display (vsync): the next period starts now

 private:
  int64_t periodNs_ = 0;
  int64_t nextDueNs_ = 0;  // monotonic nanoseconds; 0 until the first frame
};

// Seconds on the monotonic clock the pacer sleeps by, from an arbitrary start; the engine's frame times use it too.
double MonotonicSeconds();

}  // namespace qb::platform
