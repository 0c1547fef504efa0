// OnlineFixture.h -- what the online tests share: a headless app (the harness) whose three server settings
// point at a scripted HTTP server on 127.0.0.1, run in-process; and stepping frames in real time until the
// clients' requests have had their answers.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/AppSettings.h"
#include "platform/io/Http.h"
#include "support/Harness.h"
#include "support/ServerThread.h"

namespace qb::testing {

// One request as the scripted server saw it.
struct SeenRequest {
  std::string method, path;
  std::map<std::string, std::string> fields;  // query and form fields (the last of a repeated name)
};

/*
 * An HTTP server whose answers the test writes: Answer(path, handler) for any method. Every request is
 * recorded before its handler runs; a path without a handler answers 404. Handlers run on the server's
 * threads, so they must not touch the app; Stop() (or the destructor) lets blocked handlers end first.
 */
class ScriptedServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  ScriptedServer() {
    auto route = [this](const httplib::Request& req, httplib::Response& res) {
      Handler handler;
      {
        std::lock_guard lock(mutex_);
        SeenRequest seen{req.method, req.path, {}};
        for (const auto& [name, value] : req.params) seen.fields[name] = value;
        seen_.push_back(std::move(seen));
        if (auto it = handlers_.find(req.path); it != handlers_.end()) handler = it->second;
      }
      if (handler)
        handler(req, res);
      else
        res.status = 404;
    };
    server_.Get(".*", route);
    server_.Post(".*", route);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_.Start([this] { server_.listen_after_bind(); }, [this] { return server_.is_running(); },
                  [this] { server_.stop(); });
  }
  ~ScriptedServer() { Stop(); }

  // Closes the app's kept connections first, so the server's threads need not wait them out.
  void Stop() {
    if (!thread_.running()) return;
    platform::Http::Shutdown();
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    thread_.Stop();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  void Answer(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
  }
  void AnswerText(const std::string& path, const std::string& text, int status = 200) {
    Answer(path, [text, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(text, "text/plain");
    });
  }
  // A handler that holds its request until the server stops: a server that accepts and never answers.
  Handler Silent() {
    return [this](const httplib::Request&, httplib::Response&) {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return stopping_; });
    };
  }

  std::vector<SeenRequest> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  int Count(const std::string& path) const {
    int n = 0;
    for (const SeenRequest& r : Seen()) n += r.path == path;
    return n;
  }
  bool stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

 private:
  httplib::Server server_;
  ServerThread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;  // guarded by mutex_
  std::map<std::string, Handler> handlers_;
  std::vector<SeenRequest> seen_;
};

// No request on its way: every answer has been handled.
inline bool HttpIdle() { return platform::Http::PendingCount() == 0; }

// Steps frames until done() holds or `seconds` of real time pass; returns done(). While a request is on its
// way it sleeps a millisecond between frames, so the network gets real time; otherwise game time runs on
// as fast as frames go, so the clients' long waits pass quickly.
inline bool StepUntil(Harness& h, const std::function<bool()>& done, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    h.Step();
    if (platform::Http::PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace qb::testing
