// TaskTest.cpp -- frame tasks resume on the right frame, in start order, and die with their component.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Task.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"

namespace qb::platform {
namespace {

// Starts coroutines on components, steps frames and checks in which frame, and in what order, they
// go on. A task runs at once up to its first real wait, and later resumes between Update and
// LateUpdate. The coroutine lambdas get their state as parameters and not as captures: parameters
// live in the coroutine frame, while a closure called on the spot is gone before the first resume.
// The variables passed by reference must in turn outlive the task.
struct Host : Component {};

Host* MakeHost() { return SceneObject::Create("host")->AddComponent<Host>(); }

// Notes the frame number at every resume point.
Task EveryFrame(std::vector<int>& frames, int count) {
  for (int i = 0; i < count; ++i) {
    frames.push_back(Time::frameCount());
    co_await NextFrame();
  }
  // One more note after the last wait, so count waits give count + 1 entries.
  frames.push_back(Time::frameCount());
}

TEST(Task, NextFrameResumesOncePerFrameAndAFinishedTaskIsDropped) {
  testing::Harness h;
  h.Step();  // frame 1
  Host* host = MakeHost();
  std::vector<int> frames;
  const int id = host->StartTask(EveryFrame(frames, 2));
  EXPECT_EQ(frames, (std::vector<int>{1}));  // ran at once up to its first wait
  // Two frames would finish the task; the third shows that a finished task is not resumed again.
  h.Step(3);
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(TaskScheduler::IsRunning(id));
  EXPECT_EQ(TaskScheduler::RunningCount(host), 0);
}

TEST(Task, SecondsCountScaledTime) {
  struct Case {
    float timeScale, seconds;
    int framesUntilResume;  // with 0.1 s frames
  };
  // Each frame adds 0.1 times the scale. At scale 2 the sums are 0.2, 0.4 and 0.6, so 0.5 seconds
  // are over in the third frame; at scale 0.5 it takes ten steps of 0.05.
  for (const Case c : {Case{1, 0.5f, 5}, Case{0.5f, 0.5f, 10}, Case{2, 0.5f, 3}, Case{1, 0, 1}}) {
    testing::Harness h({.fixedDt = 0.1f});
    Time::SetTimeScale(c.timeScale);
    bool resumed = false;
    MakeHost()->StartTask([](bool& flag, float s) -> Task {
      co_await Seconds(s);
      flag = true;
    }(resumed, c.seconds));
    // Time sums in float: compare a hair past the boundary by taking one frame less, then the frame itself.
    h.Step(c.framesUntilResume - 1);
    // For zero seconds no frame has run yet (1 - 1 = 0), so this also checks that Seconds(0) waits
    // for a frame instead of going straight on.
    EXPECT_FALSE(resumed) << "scale " << c.timeScale << " seconds " << c.seconds;
    h.Step(1);
    EXPECT_TRUE(resumed) << "scale " << c.timeScale << " seconds " << c.seconds;
  }
}

TEST(Task, UntilResumesAfterTheUpdateThatMadeItTrue) {
  testing::Harness h;
  struct Flipper : Component {
    int flipAtFrame = 3;
    bool flag = false;
    int resumedAt = -1;
    // Turns true in Update of frame 3, so a task that is checked after Update can still resume in
    // that same frame.
    void Update() override { flag = Time::frameCount() >= flipAtFrame; }
  };
  auto* f = SceneObject::Create("f")->AddComponent<Flipper>();
  f->StartTask([](Flipper* self) -> Task {
    co_await Until([self] { return self->flag; });
    self->resumedAt = Time::frameCount();
  }(f));
  h.Step(2);
  EXPECT_EQ(f->resumedAt, -1);
  h.Step(1);
  EXPECT_EQ(f->resumedAt, 3);  // the same frame's step 6, not the next frame

  bool ranAtOnce = false;
  f->StartTask([](bool& flag) -> Task {
    co_await Until([] { return true; });
    flag = true;
  }(ranAtOnce));
  EXPECT_TRUE(ranAtOnce);  // a predicate already true does not cost a frame
}

TEST(Task, TasksResumeInStartOrderAfterUpdate) {
  testing::Harness h;
  // Static so that the local struct and the lambda without captures can both reach it; it
  // therefore has to be cleared by hand.
  static std::vector<std::string> order;
  order.clear();
  struct Logger : Component {
    void Update() override { order.push_back("update"); }
    void LateUpdate() override { order.push_back("late"); }
  };
  auto* logger = SceneObject::Create("l")->AddComponent<Logger>();
  auto tagger = [](const char* tag) -> Task {
    for (;;) {
      co_await NextFrame();
      order.push_back(tag);
    }
  };
  // Created after logger but given the first task, so "b" before "a" shows that the start order
  // counts and not the age of the component.
  Host* other = MakeHost();
  other->StartTask(tagger("b"));
  logger->StartTask(tagger("a"));
  h.Step();
  order.clear();
  h.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"update", "b", "a", "late"}));
}

TEST(Task, TaskDiesWithItsComponentAndItsFrameIsFreed) {
  testing::Harness h;
  int resumes = 0, frameFreed = 0;
  // Lives in the coroutine frame. The task never ends by itself, so the counter can rise only when
  // the suspended frame is destroyed.
  struct Guard {
    int* counter;
    ~Guard() { ++*counter; }
  };
  Host* host = MakeHost();
  host->StartTask([](int& n, int& freed) -> Task {
    Guard g{&freed};
    for (;;) {
      co_await NextFrame();
      ++n;
    }
  }(resumes, frameFreed));
  h.Step();
  EXPECT_EQ(resumes, 1);
  Destroy(host);
  h.Step();  // destroyed before step 6 of this frame: no resume
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(frameFreed, 1);

  Host* second = MakeHost();
  int secondResumes = 0;
  second->StartTask([](int& n) -> Task {
    for (;;) {
      co_await NextFrame();
      ++n;
    }
  }(secondResumes));
  Destroy(second->sceneObject());  // through its object, too
  int startedLate = 0;
  // Returns 0 instead of a task id. The lambda call has already made the coroutine, so startedLate
  // staying 0 also shows that its body waits for StartTask to run it.
  EXPECT_EQ(second->StartTask([](int& n) -> Task {
    ++n;
    co_return;
  }(startedLate)), 0);
  EXPECT_EQ(startedLate, 0);  // a component on its way out starts nothing
  h.Step(2);
  EXPECT_EQ(secondResumes, 0);
  EXPECT_EQ(TaskScheduler::RunningCount(nullptr), 0);
}

TEST(Task, AwaitedTaskRunsNestedAndTheCallerGoesOnWhenItEnds) {
  testing::Harness h;
  std::vector<std::string> steps;
  auto child = [](std::vector<std::string>& s) -> Task {
    s.push_back("child start");
    co_await NextFrame();
    s.push_back("child end");
  };
  // makeChild is taken by value, so the parent's coroutine frame holds its own copy.
  MakeHost()->StartTask([](std::vector<std::string>& s, auto makeChild) -> Task {
    s.push_back("parent start");
    co_await makeChild(s);
    s.push_back("parent after child");
  }(steps, child));
  EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start"}));
  h.Step();
  // The end of the child and the next line of the parent fall into the same Step; returning from a
  // nested task costs no extra frame.
  EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
}

TEST(Task, StopFromInsideAndExceptionsEndOnlyThatTask) {
  testing::Harness h;
  Host* host = MakeHost();
  int after = 0;
  // The id is known only once StartTask has returned. The task reads it after its first wait, when
  // it has been assigned, and static storage makes it reachable without a capture.
  static int selfId = 0;
  selfId = host->StartTask([](Host* owner, int& n) -> Task {
    co_await NextFrame();
    owner->StopTask(selfId);
    co_await NextFrame();  // stopping takes effect here: the task is dropped while suspended
    ++n;
  }(host, after));
  host->StartTask([]() -> Task {
    co_await NextFrame();
    // Must be caught and logged by the scheduler; if it came out of h.Step, the test would fail
    // there.
    throw std::runtime_error("boom");
  }());
  Log::Capture capture;
  h.Step(3);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(capture.Contains("TASK: a task ended with an exception: boom"));
  EXPECT_EQ(TaskScheduler::RunningCount(nullptr), 0);
}

}  // namespace
}  // namespace qb::platform
