// FloodLimit.cpp -- the token buckets.
#include "FloodLimit.h"

#include <algorithm>

namespace qb::server {

bool FloodLimit::Allow(const std::string& address, Clock::time_point now) {
  if (!enabled()) return true;
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(address);
  if (it == buckets_.end()) {
    if (buckets_.size() >= kMaxAddresses) DropQuietAddresses(now);
    if (buckets_.size() >= kMaxAddresses) buckets_.clear();  // more busy addresses than the cap: start over
    it = buckets_.emplace(address, Bucket{burst_, now}).first;
  }
  Bucket& b = it->second;
  const double seconds = std::chrono::duration<double>(now - b.updated).count();
  b.tokens = std::min(burst_, b.tokens + seconds * rate_);
  b.updated = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

// A bucket that would be full again by now belongs to an address that stopped asking; forgetting it loses nothing.
void FloodLimit::DropQuietAddresses(Clock::time_point now) {
  std::erase_if(buckets_, [&](const auto& entry) {
    const double seconds = std::chrono::duration<double>(now - entry.second.updated).count();
    return entry.second.tokens + seconds * rate_ >= burst_;
  });
}

}  // namespace qb::server
