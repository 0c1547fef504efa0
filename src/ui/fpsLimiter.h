// fpsLimiter.h -- caps a scene's frame rate by sleeping the main thread at the end of each frame, after all
// other per-frame work; it never shortens a frame that took longer than its share. The quiet screens carry one.
#pragma once

#include "platform/scene/Component.h"

namespace qb {

namespace platform {
class Engine;
}

class fpsLimiter : public platform::Component {
 public:
  int frameRate = 30;      // set before the limiter's first frame to change it
  float theDeltaTime = 0;  // seconds a frame may take: 1 / frameRate
  float oldTime = 0, curTime = 0, timeTaken = 0;  // real time since start-up, in seconds

  // The sleep for a frame that took timeTaken of theDeltaTime: whole milliseconds, 0 when it took longer.
  static int SleepMilliseconds(float theDeltaTime, float timeTaken);

  void Start() override;      // hooks the sleep into the engine's end of frame
  void OnDestroy() override;  // unhooks

 private:
  void EndOfFrame();

  platform::Engine* engine_ = nullptr;
  int hookId_ = 0;
};

}  // namespace qb
