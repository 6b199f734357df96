#pragma once

// Datagrams allowed per sending address: a bucket of `burst` that fills at
// `perSecond`. The table of addresses is bounded too: when it is full, idle
// addresses (full buckets) make way, and if none is idle a new address waits,
// so a flood from many forged addresses costs bounded memory and slows only
// newcomers.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace varnel::lobby {

class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst, size_t maxAddresses)
      : perSecond_(perSecond), burst_(burst), maxAddresses_(maxAddresses) {}

  // True when a datagram from `key` at `nowMs` may be handled.
  bool Allow(const std::string& key, int64_t nowMs);
  size_t Addresses() const { return buckets_.size(); }

 private:
  struct Bucket {
    double tokens;
    int64_t at;
  };
  double Level(const Bucket& b, int64_t nowMs) const;
  void DropIdle(int64_t nowMs);

  double perSecond_;
  double burst_;
  size_t maxAddresses_;
  int64_t lastSweep_ = INT64_MIN / 2;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace varnel::lobby
