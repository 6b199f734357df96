#include "platform/TDXTimer.h"

namespace varnel {

bool TDXTimer::Due(uint64_t nowNs) {
  if (!started_) {
    started_ = true;
    next_ = nowNs;
  }
  if (nowNs < next_) return false;
  next_ += kTickNs;
  // Far behind (a stall, a drag of the window): drop the missed ticks.
  if (next_ + kTickNs < nowNs) next_ = nowNs + kTickNs;
  return true;
}

uint64_t TDXTimer::WaitNs(uint64_t nowNs) const {
  if (!started_ || nowNs >= next_) return 0;
  return next_ - nowNs;
}

}  // namespace varnel
