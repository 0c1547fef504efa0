// GroupCommit.cpp -- the writer's queue, its thread and the waits of the posts.
#include "GroupCommit.h"

namespace qb::server {
namespace {

constexpr auto kForgetEvery = std::chrono::hours(1);

}  // namespace

GroupCommit::GroupCommit(Store& store, std::chrono::milliseconds deadline, Retention retention,
                         std::function<void()> changed)
    : store_(store), deadline_(deadline), retention_(retention), changed_(std::move(changed)), writer_([this] { Run(); }) {}

GroupCommit::~GroupCommit() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_one();
  writer_.join();
}

Store::Added GroupCommit::AddScore(const ScoreRecord& score) {
  auto post = std::make_shared<Post>();
  post->score = score;
  return Hand(post) == Post::State::Stored ? Store::Added::Stored : Store::Added::Duplicate;
}

void GroupCommit::AddEvent(const EventRecord& event) {
  auto post = std::make_shared<Post>();
  post->event = event;
  Hand(post);
}

GroupCommit::Post::State GroupCommit::Hand(const std::shared_ptr<Post>& post) {
  std::unique_lock lock(mutex_);
  const Clock::time_point now = Clock::now();
  if (stopping_) throw StoreError("the server is stopping");
  if (writingSince_ && now - *writingSince_ > deadline_) throw StoreError("the store has not answered for a while");
  if (waiting_.size() >= kMaxWaiting) throw StoreError("too many posts wait for the store");
  waiting_.push_back(post);
  work_.notify_one();
  if (!answered_.wait_until(lock, now + deadline_, [&] { return post->state != Post::State::Waiting; })) {
    post->state = Post::State::GaveUp;
    throw StoreError("the store did not answer within " + std::to_string(deadline_.count()) + " ms");
  }
  if (post->state == Post::State::Failed) throw StoreError(post->error);
  return post->state;
}

void GroupCommit::Run() {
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
      std::vector<std::shared_ptr<Post>> batch;
      while (!waiting_.empty() && batch.size() < kMaxBatch) {
        if (waiting_.front()->state == Post::State::Waiting) batch.push_back(waiting_.front());
        waiting_.pop_front();
      }
      writingSince_ = Clock::now();
      lock.unlock();
      Write(batch);
      lock.lock();
      writingSince_.reset();
      answered_.notify_all();
    } else if (stopping_) {
      return;
    } else if (forgets && Clock::now() >= nextForget) {
      lock.unlock();
      const bool more = ForgetSome();
      lock.lock();
      if (!more) nextForget = Clock::now() + kForgetEvery;
    }
  }
}

// Writes the batch in one transaction and sets each post's state (under the lock, after changed_ ran).
void GroupCommit::Write(const std::vector<std::shared_ptr<Post>>& batch) {
  std::vector<ScoreRecord> scores;
  std::vector<EventRecord> events;
  for (const auto& post : batch) {
    if (post->score) scores.push_back(*post->score);
    if (post->event) events.push_back(*post->event);
  }
  std::vector<Store::Added> added;
  std::string error;
  try {
    added = store_.Commit(scores, events);
  } catch (const StoreError& e) {
    error = e.what();
  }
  if (error.empty() && !added.empty()) changed_();
  std::lock_guard lock(mutex_);
  size_t next = 0;
  for (const auto& post : batch) {
    const bool duplicate = error.empty() && post->score && added[next++] == Store::Added::Duplicate;
    if (post->state != Post::State::Waiting) continue;  // it gave up while its transaction ran
    post->state = !error.empty() ? Post::State::Failed : duplicate ? Post::State::Duplicate : Post::State::Stored;
    post->error = error;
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
