// GroupCommit.cpp -- the writer's queue, its thread and the waits of the posts.
#include "GroupCommit.h"

#include <algorithm>

namespace qb::server {
namespace {

// Gathers posts from many threads into batches that one thread writes. Hand queues a post, wakes
// Run and sleeps on that post; Run takes a batch off the queue, and Write commits it and wakes the
// sleepers. mutex_ is released around the store calls, so posts can queue meanwhile, and each
// post's own mutex guards its answer. Waiting posts go before both stopping and retention.
constexpr auto kForgetEvery = std::chrono::hours(1);

}  // namespace

// writer_ is declared last, so the mutex, queue and flags that Run uses exist before its thread
// starts.
GroupCommit::GroupCommit(Store& store, std::chrono::milliseconds deadline, Retention retention,
                         std::function<void()> changed)
    : store_(store), deadline_(deadline), retention_(retention), changed_(std::move(changed)), writer_([this] { Run(); }) {}

GroupCommit::~GroupCommit() {
  {
    // Setting the flag under the lock keeps Run from missing it between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_one();
  writer_.join();
}

Store::Added GroupCommit::AddScore(const ScoreRecord& score) {
  auto post = std::make_shared<Post>();
  post->score = score;
  // Hand throws for Failed and GaveUp, so anything but Stored is a duplicate here.
  return Hand(post) == Post::State::Stored ? Store::Added::Stored : Store::Added::Duplicate;
}

void GroupCommit::AddEvent(const EventRecord& event) {
  auto post = std::make_shared<Post>();
  post->event = event;
  Hand(post);
}

GroupCommit::Post::State GroupCommit::Hand(const std::shared_ptr<Post>& post) {
  // Taken before the lock, so time spent waiting for mutex_ counts against the deadline.
  const Clock::time_point now = Clock::now();
  {
    std::lock_guard lock(mutex_);
    if (stopping_) throw StoreError("the server is stopping");
    if (writingSince_ && now - *writingSince_ > deadline_) throw StoreError("the store has not answered for a while");
    if (waiting_.size() >= kMaxWaiting) throw StoreError("too many posts wait for the store");
    waiting_.push_back(post);
  }
  work_.notify_one();
  std::unique_lock lock(post->mutex);
  if (!post->answered.wait_until(lock, now + deadline_, [&] { return post->state != Post::State::Waiting; })) {
    // Set under the post's mutex, so Write sees either Waiting or GaveUp. If the transaction is
    // already running, the post may still be stored although its route throws. The queue's
    // shared_ptr keeps the post alive after the route has left.
    post->state = Post::State::GaveUp;
    throw StoreError("the store did not answer within " + std::to_string(deadline_.count()) + " ms");
  }
  if (post->state == Post::State::Failed) throw StoreError(post->error);
  return post->state;
}

void GroupCommit::Run() {
  // Starting at the present makes the first round of retention due at once.
  Clock::time_point nextForget = Clock::now();
  const bool forgets = retention_.scoreDays > 0 || retention_.eventDays > 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto due = [&] { return stopping_ || !waiting_.empty() || (forgets && Clock::now() >= nextForget); };
    if (forgets)
      work_.wait_until(lock, nextForget, due);
    else
      work_.wait(lock, due);
    if (!waiting_.empty()) {
      // With 600 posts waiting, this round takes 512 and the next one the other 88.
      const size_t count = std::min(waiting_.size(), kMaxBatch);
      std::vector<std::shared_ptr<Post>> batch(waiting_.begin(), waiting_.begin() + static_cast<long>(count));
      waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(count));
      writingSince_ = Clock::now();
      lock.unlock();
      Write(batch);
      lock.lock();
      writingSince_.reset();
    } else if (stopping_) {
      return;
    } else if (forgets && Clock::now() >= nextForget) {
      lock.unlock();
      const bool more = ForgetSome();
      lock.lock();
      // While more remains, nextForget stays in the past, so the next chunk follows at once unless
      // posts have arrived, which go first.
      if (!more) nextForget = Clock::now() + kForgetEvery;
    }
  }
}

// Writes the batch's posts that still wait in one transaction, then answers each of them.
void GroupCommit::Write(const std::vector<std::shared_ptr<Post>>& batch) {
  std::vector<std::shared_ptr<Post>> posts;
  std::vector<ScoreRecord> scores;
  std::vector<EventRecord> events;
  for (const auto& post : batch) {
    std::lock_guard lock(post->mutex);
    if (post->state != Post::State::Waiting) continue;  // it gave up before its turn
    posts.push_back(post);
    if (post->score) scores.push_back(*post->score);
    if (post->event) events.push_back(*post->event);
  }
  if (posts.empty()) return;
  std::vector<Store::Added> added;
  std::string error;
  try {
    added = store_.Commit(scores, events);
  } catch (const StoreError& e) {
    error = e.what();
  }
  // A batch of events alone leaves added empty and skips the call.
  if (error.empty() && !added.empty()) changed_();
  size_t next = 0;
  for (const auto& post : posts) {
    // next advances only for posts with a score, matching the order of scores: for an event, score
    // A and score B, A reads added[0] and B added[1]. This must come before the check for posts
    // that gave up, or later scores would read the wrong entry.
    const bool duplicate = error.empty() && post->score && added[next++] == Store::Added::Duplicate;
    {
      std::lock_guard lock(post->mutex);
      if (post->state != Post::State::Waiting) continue;  // it gave up while its transaction ran
      post->state = !error.empty() ? Post::State::Failed : duplicate ? Post::State::Duplicate : Post::State::Stored;
      post->error = error;
    }
    post->answered.notify_one();
  }
}

bool GroupCommit::ForgetSome() {
  try {
    const int deleted = store_.Forget(retention_.scoreDays > 0 ? DaysAgoUtc(retention_.scoreDays) : "",
                                      retention_.eventDays > 0 ? DaysAgoUtc(retention_.eventDays) : "", kForgetChunk);
    if (deleted > 0) changed_();
    return deleted > 0;
  } catch (const StoreError&) {
    return false;  // the next round tries again
  }
}

}  // namespace qb::server
