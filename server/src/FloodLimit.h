// FloodLimit.h -- how many requests one address may make: a bucket of `burst` tokens per address, refilled at
// `ratePerSecond`; a request without a token is answered 429. Memory stays bounded: past kMaxAddresses the
// buckets of addresses that went quiet are dropped (and all of them, should that not be enough). Thread-safe; the routes ask it before touching the store.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qb::server {

class FloodLimit {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kMaxAddresses = 4096;

  // A rate of 0 turns the limit off (load tests on one machine).
  FloodLimit(double ratePerSecond, double burst) : rate_(ratePerSecond), burst_(burst) {}

  bool Allow(const std::string& address, Clock::time_point now = Clock::now());
  bool enabled() const { return rate_ > 0; }

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  void DropQuietAddresses(Clock::time_point now);

  const double rate_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace qb::server
