// FramePacer.cpp -- absolute sleeps on CLOCK_MONOTONIC.
#include "platform/scene/FramePacer.h"

#include <cerrno>
#include <ctime>

namespace qb::platform {
namespace {

// Paces a loop by sleeping to absolute due times, held as whole nanoseconds of the one monotonic
// clock that MonotonicSeconds also reads.
int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SleepUntil(int64_t dueNs) {
  const timespec due{time_t(dueNs / 1'000'000'000), long(dueNs % 1'000'000'000)};
  // A signal ends the sleep early with EINTR; the due time is absolute, so the same call simply
  // resumes.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
  }
}

}  // namespace

double MonotonicSeconds() { return double(NowNs()) / 1e9; }

void FramePacer::SetPeriod(double seconds) {
  periodNs_ = seconds > 0 ? int64_t(seconds * 1e9) : 0;
  // Zero is already past, so the next wait returns at once and sets the first due time.
  nextDueNs_ = 0;
}

void FramePacer::WaitForNextFrame() {
  if (periodNs_ <= 0) return;
  const int64_t now = NowNs();
  if (nextDueNs_ > now) {
    SleepUntil(nextDueNs_);
    nextDueNs_ += periodNs_;
  } else {
    nextDueNs_ = now + periodNs_;
  }
}

void FramePacer::Restart() {
  if (periodNs_ > 0) nextDueNs_ = NowNs() + periodNs_;
}

}  // namespace qb::platform
