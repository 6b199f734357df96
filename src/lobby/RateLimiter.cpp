#include "lobby/RateLimiter.h"

#include <algorithm>

namespace varnel::lobby {

double RateLimiter::Level(const Bucket& b, int64_t nowMs) const {
  return std::min(burst_, b.tokens + double(std::max<int64_t>(0, nowMs - b.at)) * perSecond_ / 1000.0);
}

void RateLimiter::DropIdle(int64_t nowMs) {
  for (auto it = buckets_.begin(); it != buckets_.end();)
    it = Level(it->second, nowMs) >= burst_ ? buckets_.erase(it) : std::next(it);
}

bool RateLimiter::Allow(const std::string& key, int64_t nowMs) {
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    // A sweep is a walk of the whole table: once a second at most, or a flood
    // of new addresses would make every datagram pay for one.
    if (buckets_.size() >= maxAddresses_ && nowMs - lastSweep_ >= 1000) {
      lastSweep_ = nowMs;
      DropIdle(nowMs);
    }
    if (buckets_.size() >= maxAddresses_) return false;
    it = buckets_.emplace(key, Bucket{burst_, nowMs}).first;
  }
  Bucket& b = it->second;
  b.tokens = Level(b, nowMs);
  b.at = std::max(b.at, nowMs);
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

}  // namespace varnel::lobby
