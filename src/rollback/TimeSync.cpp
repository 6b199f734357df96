#include "rollback/TimeSync.h"

#include <algorithm>

namespace varnel::rollback {

double TimeSync::Average(const std::array<int, kSamples>& ring, int count) {
  int n = std::min(count, kSamples);
  if (n == 0) return 0;
  long sum = 0;
  for (int i = 0; i < n; ++i) sum += ring[i];
  return static_cast<double>(sum) / n;
}

double TimeSync::Ahead() const {
  if (localCount_ == 0 || remoteCount_ == 0) return 0;
  return (Average(local_, localCount_) - Average(remote_, remoteCount_)) / 2;
}

bool TimeSync::ShouldSkip() {
  ++sinceSkip_;
  if (sinceSkip_ < kTicksBetweenSkips || Ahead() < kSkipThreshold) return false;
  sinceSkip_ = 0;
  return true;
}

}  // namespace varnel::rollback
