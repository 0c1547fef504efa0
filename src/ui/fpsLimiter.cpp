// fpsLimiter.cpp -- the end-of-frame sleep that holds a scene to its frame rate.
#include "ui/fpsLimiter.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace qb {

namespace Time = platform::Time;

// Start turns the frame rate into a time budget and hooks EndOfFrame into the engine, which sleeps
// off what the frame left over: 33.3 ms less 20 ms used gives 13 ms.
int fpsLimiter::SleepMilliseconds(float theDeltaTime, float timeTaken) {
  if (!(theDeltaTime > timeTaken)) return 0;
  return static_cast<int>((theDeltaTime - timeTaken) * 1000);
}

void fpsLimiter::Start() {
  theDeltaTime = 1.0f / static_cast<float>(frameRate);
  oldTime = Time::realtimeSinceStartup();
  engine_ = platform::Engine::Current();
  // The hook captures this, so OnDestroy must remove it before the component goes.
  if (engine_) hookId_ = engine_->AddHook(platform::FrameHook::EndOfFrame, [this] { EndOfFrame(); });
}

void fpsLimiter::EndOfFrame() {
  if (!isActiveAndEnabled()) return;
  curTime = Time::realtimeSinceStartup();
  timeTaken = curTime - oldTime;
  if (const int ms = SleepMilliseconds(theDeltaTime, timeTaken); ms > 0) Time::SleepMainThread(ms);
  // Starting the next measurement here keeps the sleep from counting as work.
  oldTime = Time::realtimeSinceStartup();  // read again after the sleep
}

void fpsLimiter::OnDestroy() {
  if (engine_) engine_->RemoveHook(hookId_);
  engine_ = nullptr;
}

}  // namespace qb
