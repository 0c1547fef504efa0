// Task.h -- frame tasks: C++20 coroutines owned by a component, resumed by the engine once per frame.
// A component starts one with StartTask(SomeTask()); the task runs at once up to its first co_await, then the
// engine resumes it at frame step 6 (after Update), in start order, whenever its wait is over.
//
//   Task Blink() {
//     for (;;) { Toggle(); co_await Seconds(0.5f); }
//   }
//
// Waits: NextFrame() (the next frame's step 6), Seconds(s) (scaled time, at least one frame), Until(pred)
// (checked at once and then at every step 6), or another Task (runs nested; the caller goes on when it ends).
// A task dies with its component (destroyed, or its object destroyed); a task that finishes is dropped. It
// keeps running while its component is disabled or its object inactive; a destroyed component starts none.
// Main thread only.
#pragma once

#include <coroutine>
#include <functional>

namespace qb::platform {

class Component;

class Task {
 public:
  struct promise_type {
    std::function<bool()> ready;                // the current wait; empty means "resume at the next check"
    std::coroutine_handle<promise_type> child;  // a nested task being awaited, owned here
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();  // logs "TASK: ..." and ends the task; never takes the app down
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Task& operator=(Task&& other) noexcept;
  ~Task();

  bool valid() const { return bool(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle Release();  // hands the coroutine frame to the caller, who must destroy it

  // Awaiting a task from another task runs it nested: it starts at once, and the caller resumes when it ends.
  bool await_ready() const noexcept { return done(); }
  bool await_suspend(Handle caller);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// What NextFrame, Seconds and Until return; usable only inside a Task.
struct TaskWait {
  std::function<bool()> ready;
  bool checkNow = false;  // Until looks at its predicate before suspending; the timed waits always suspend
  bool await_ready() const { return checkNow && ready(); }
  void await_suspend(Task::Handle caller) { caller.promise().ready = ready; }
  void await_resume() const noexcept {}
};

TaskWait NextFrame();
TaskWait Seconds(float seconds);                 // scaled time (Time::time()); never before the next frame
TaskWait Until(std::function<bool()> predicate);  // resumes at the first step 6 where predicate() holds

// The engine's side. Ids are never 0, so 0 can mean "no task".
namespace TaskScheduler {

int Start(Component* owner, Task task);  // runs the task to its first wait; 0 when it ended at once or was empty
void Stop(int id);                       // safe from inside the task itself: it is dropped when it next suspends
void StopAll(const Component* owner);
bool IsRunning(int id);
int RunningCount(const Component* owner);  // null counts every task
void ResumeReady();                        // frame step 6

}  // namespace TaskScheduler
}  // namespace qb::platform
