// ServerThread.h -- a test server's listening loop on a thread of its own, stopped and joined when its owner goes,
// so an assertion that fails and returns early fails its one test instead of aborting the binary on a joinable
// thread. Header-only: the reference server's tests use it without the shell's harness.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace qb::testing {

class ServerThread {
 public:
  ServerThread() = default;
  ServerThread(const ServerThread&) = delete;
  ServerThread& operator=(const ServerThread&) = delete;
  ~ServerThread() { Stop(); }

  // Runs listen on the thread and returns once started holds (or listen has already given up), so a Stop right
  // after cannot come before the loop and be lost. stop must make a running listen return.
  void Start(std::function<void()> listen, std::function<bool()> started, std::function<void()> stop) {
    Stop();
    stop_ = std::move(stop);
    finished_ = false;
    thread_ = std::thread([this, listen = std::move(listen)] {
      listen();
      finished_ = true;
    });
    while (!started() && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Stops the server and joins its thread; does nothing when none runs.
  void Stop() {
    if (!thread_.joinable()) return;
    stop_();
    thread_.join();
  }

  bool running() const { return thread_.joinable(); }

 private:
  std::function<void()> stop_;
  std::atomic<bool> finished_ = false;
  std::thread thread_;
};

}  // namespace qb::testing
