// Task.cpp -- the frame task scheduler: owned coroutine frames, nested tasks, and the step-6 resume pass.
#include "platform/scene/Task.h"

#include <memory>
#include <vector>

#include "platform/io/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"

namespace qb::platform {
namespace {

struct Entry {
  int id;
  const Component* owner;
  Task::Handle handle;
  bool stopped = false;  // set by Stop; the frame is destroyed once nothing is running inside it
};

struct SchedulerState {
  std::vector<std::unique_ptr<Entry>> entries;  // start order
  int nextId = 1;
  int resuming = 0;  // depth of task code on the stack; frames are never destroyed from inside themselves
};
// Never destroyed: when the process exits from inside a library (X11 ends it on a lost display), the scene
// objects' static list goes after this file's statics, and their components still stop their tasks here.
SchedulerState& g = *new SchedulerState;

void DestroyFrame(Task::Handle h) {
  if (!h) return;
  DestroyFrame(h.promise().child);
  h.destroy();
}

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] {
  for (auto& e : g.entries) DestroyFrame(e->handle);
  g.entries.clear();
  g.nextId = 1;
});

// Resumes h if its wait is over; a nested child is stepped first and h resumes only when the child ended.
void Step(Task::Handle h) {
  auto& promise = h.promise();
  if (promise.child) {
    Step(promise.child);
    if (!promise.child.done()) return;
    promise.child.destroy();
    promise.child = {};
  } else if (promise.ready && !promise.ready()) {
    return;
  }
  promise.ready = nullptr;
  h.resume();
}

void Resume(Entry& e, bool firstRun) {
  ++g.resuming;
  if (firstRun)
    e.handle.resume();
  else
    Step(e.handle);
  --g.resuming;
}

void Sweep() {
  if (g.resuming > 0) return;
  std::erase_if(g.entries, [](const std::unique_ptr<Entry>& e) {
    if (!e->stopped && !e->handle.done()) return false;
    DestroyFrame(e->handle);
    return true;
  });
}

}  // namespace

void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("TASK: a task ended with an exception: ") + e.what());
  } catch (...) {
    Log::Error("TASK: a task ended with an unknown exception");
  }
}

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    DestroyFrame(handle_);
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Task::~Task() { DestroyFrame(handle_); }

Task::Handle Task::Release() {
  Handle h = handle_;
  handle_ = {};
  return h;
}

bool Task::await_suspend(Handle caller) {
  Handle child = Release();
  child.resume();  // a nested task starts at once, like a started one
  if (child.done()) {
    child.destroy();
    return false;  // the caller goes straight on
  }
  caller.promise().child = child;
  return true;
}

TaskWait NextFrame() {
  const int frame = Time::frameCount();
  return {[frame] { return Time::frameCount() > frame; }};
}

TaskWait Seconds(float seconds) {
  const int frame = Time::frameCount();
  const float until = Time::time() + seconds;
  return {[frame, until] { return Time::frameCount() > frame && Time::time() >= until; }};
}

TaskWait Until(std::function<bool()> predicate) {
  TaskWait wait{std::move(predicate)};
  wait.checkNow = true;
  return wait;
}

namespace TaskScheduler {

int Start(Component* owner, Task task) {
  if (!task.valid() || task.done() || (owner && owner->destroyPending())) return 0;
  g.entries.push_back(std::make_unique<Entry>(Entry{g.nextId++, owner, task.Release()}));
  Entry* e = g.entries.back().get();
  const int id = e->id;
  Resume(*e, true);
  const bool ended = e->handle.done();
  Sweep();
  return ended ? 0 : id;
}

void Stop(int id) {
  for (auto& e : g.entries)
    if (e->id == id) e->stopped = true;
  Sweep();
}

void StopAll(const Component* owner) {
  for (auto& e : g.entries)
    if (e->owner == owner) e->stopped = true;
  Sweep();
}

bool IsRunning(int id) {
  for (auto& e : g.entries)
    if (e->id == id) return !e->stopped && !e->handle.done();
  return false;
}

int RunningCount(const Component* owner) {
  int n = 0;
  for (auto& e : g.entries)
    if (!e->stopped && !e->handle.done() && (!owner || e->owner == owner)) ++n;
  return n;
}

void ResumeReady() {
  // Tasks started during this pass already ran to their first wait; they are looked at from the next frame on.
  const size_t n = g.entries.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *g.entries[i];
    if (e.stopped || e.handle.done()) continue;
    if (e.owner && e.owner->destroyPending()) continue;  // a destroyed component's tasks never run again
    Resume(e, false);
  }
  Sweep();
}

}  // namespace TaskScheduler
}  // namespace qb::platform
