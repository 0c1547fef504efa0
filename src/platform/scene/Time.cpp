// Time.cpp -- frame clocks kept by the engine, the real clock, and the replaceable wall clock.
#include "platform/scene/Time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/scene/StaticState.h"

namespace qb::platform::Time {
namespace {

using Clock = std::chrono::steady_clock;

// The frame clock. Fields say who sets and who clears them.
struct State {
  float deltaTime = 0, unscaledDeltaTime = 0;  // set by BeginFrame
  double time = 0, unscaledTime = 0;  // summed by BeginFrame, in double so a long session keeps its precision
  int frameCount = 0;                 // advanced by BeginFrame
  float timeScale = 1;                // set by SetTimeScale
  Clock::time_point start = Clock::now();  // the run's start (for tests, the last reset)
  std::function<DateTime()> clock;  // set by SetClockForTests; empty: the real local clock
};
State g;

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g = State{}; });

DateTime RealNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  t.dayOfWeek = local.tm_wday;
  t.dayOfYear = local.tm_yday + 1;
  return t;
}

}  // namespace

float deltaTime() { return g.deltaTime; }
float unscaledDeltaTime() { return g.unscaledDeltaTime; }
float time() { return float(g.time); }
float unscaledTime() { return float(g.unscaledTime); }
int frameCount() { return g.frameCount; }
float timeScale() { return g.timeScale; }
void SetTimeScale(float scale) { g.timeScale = std::max(0.0f, scale); }

float realtimeSinceStartup() { return std::chrono::duration<float>(Clock::now() - g.start).count(); }

DateTime Now() { return g.clock ? g.clock() : RealNow(); }
void SetClockForTests(std::function<DateTime()> clock) { g.clock = std::move(clock); }

void SleepMainThread(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void BeginFrame(float rawSeconds) {
  g.unscaledDeltaTime = std::clamp(rawSeconds, 0.0f, kMaxDeltaTime);
  g.deltaTime = g.unscaledDeltaTime * g.timeScale;
  g.time += g.deltaTime;
  g.unscaledTime += g.unscaledDeltaTime;
  ++g.frameCount;
}

}  // namespace qb::platform::Time
