// Time.h -- frame time, scaled and unscaled game time, real time since start-up, the wall clock, sleeping.
// The engine advances it once per frame (step 1); everything else reads it.
#pragma once

#include <functional>

namespace qb::platform {

// The local wall-clock date and time, broken down.
struct DateTime {
  int year = 1970, month = 1, day = 1;  // month 1-12, day of month 1-31
  int hour = 0, minute = 0, second = 0;  // 0-23, 0-59, 0-60
  int millisecond = 0;
  int dayOfWeek = 4;  // 0 = Sunday
  int dayOfYear = 1;  // 1-366
};

namespace Time {

constexpr float kMaxDeltaTime = 1.0f / 3;  // a stalled frame (debugger, swap) counts as at most this long

float deltaTime();           // this frame's duration × timeScale, capped
float unscaledDeltaTime();   // this frame's duration, capped
float time();                // sum of deltaTime since start-up (scaled)
float unscaledTime();        // sum of unscaledDeltaTime
float realtimeSinceStartup();  // real seconds since start-up (or the last test reset), whatever the frames did
int frameCount();            // frames begun since start-up; 0 before the first

float timeScale();
void SetTimeScale(float scale);  // negative scales count as 0

DateTime Now();  // local wall clock; tests replace the source with SetClockForTests
void SetClockForTests(std::function<DateTime()> clock);  // empty restores the real clock

void SleepMainThread(int milliseconds);

// The engine's call at frame step 1: rawSeconds is the real frame time, or the fixed step in headless mode.
void BeginFrame(float rawSeconds);

}  // namespace Time
}  // namespace qb::platform
