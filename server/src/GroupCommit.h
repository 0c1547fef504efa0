// GroupCommit.h -- the server's one writer of scores and events: the routes hand it their posts and wait, and its
// thread writes whatever waits in one transaction, so one sync to disk acknowledges many posts. It also forgets
// rows older than the retention settings. ReferenceServer owns one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "Store.h"

namespace qb::server {

/*
 * A post is answered only once the transaction holding it is on disk. Its route waits at most the deadline and
 * then gives up (StoreError: the client keeps the post and sends it again, and an entry id makes that harmless);
 * a post that gave up before its turn is not written. When the writer has been held up by the store for longer
 * than the deadline, or kMaxWaiting posts already wait, a post is refused at once instead of joining the queue.
 * changed runs on the writer's thread after every transaction that stored or forgot something, before the posts
 * it held are answered.
 */
class GroupCommit {
 public:
  static constexpr size_t kMaxWaiting = 4096;
  static constexpr size_t kMaxBatch = 512;
  static constexpr int kForgetChunk = 1000;  // rows deleted per transaction, so retention never holds up the posts

  struct Retention {
    int scoreDays = 0;  // scores received longer ago are deleted; 0 keeps them
    int eventDays = 0;
  };

  GroupCommit(Store& store, std::chrono::milliseconds deadline, Retention retention, std::function<void()> changed);
  ~GroupCommit();  // writes what waits, then ends the thread
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  Store::Added AddScore(const ScoreRecord& score);  // throws StoreError
  void AddEvent(const EventRecord& event);          // throws StoreError

 private:
  // Each post has its own lock and wake-up, so answering a batch wakes each route once and the routes never
  // queue on the writer's lock to read their answer.
  struct Post {
    std::optional<ScoreRecord> score;
    std::optional<EventRecord> event;
    std::mutex mutex;
    std::condition_variable answered;
    enum class State { Waiting, Stored, Duplicate, Failed, GaveUp } state = State::Waiting;  // guarded by mutex
    std::string error;                                                                      // guarded by mutex
  };
  using Clock = std::chrono::steady_clock;

  Post::State Hand(const std::shared_ptr<Post>& post);
  void Run();
  void Write(const std::vector<std::shared_ptr<Post>>& batch);  // without mutex_ held
  bool ForgetSome();  // one chunk of retention; false once nothing is left to forget

  Store& store_;
  const std::chrono::milliseconds deadline_;
  const Retention retention_;
  const std::function<void()> changed_;

  std::mutex mutex_;
  std::condition_variable work_;  // the writer waits for posts
  std::deque<std::shared_ptr<Post>> waiting_;       // guarded by mutex_
  std::optional<Clock::time_point> writingSince_;   // set while a transaction runs; guarded by mutex_
  bool stopping_ = false;                           // guarded by mutex_
  std::thread writer_;
};

}  // namespace qb::server
