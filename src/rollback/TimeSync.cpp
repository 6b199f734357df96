/*
 * Turns the two sides' advantage samples into waits and postponements. NextFrame measures a lead
 * once, pays it off over later frames, then settles.
 */
#include "rollback/TimeSync.h"

#include <algorithm>

namespace varnel::rollback {

double TimeSync::Average(const std::array<int, kSamples>& ring, int count) {
  // The count runs on past the ring's size, so it is capped to the slots filled.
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

TimeSync::Pace TimeSync::NextFrame() {
  ++sinceWait_;
  if (settle_ > 0) {
    --settle_;
  } else if (!correcting_ && localCount_ >= kSamples / 2 && remoteCount_ >= kSamples / 2) {
    const double ahead = Ahead();
    if (ahead > kCorrectFrom) {
      // A lead of 1.5 ticks gives 24,999,999 ns: one whole frame waited, then 8,333,333 ns spread
      // as four postponements of 2,000,000 and one of 333,333.
      pendingNs_ = static_cast<int64_t>(ahead * static_cast<double>(kTickNs));
      correcting_ = true;
    }
  }
  Pace pace;
  if (pendingNs_ >= kTickNs) {
    if (sinceWait_ >= kFramesBetweenWaits) {
      pace.wait = true;
      pendingNs_ -= kTickNs;
      sinceWait_ = 0;
    }
  } else if (pendingNs_ > 0) {
    pace.postponeNs = std::min(pendingNs_, kMaxPostponeNs);
    pendingNs_ -= pace.postponeNs;
  }
  if (correcting_ && pendingNs_ == 0) {
    correcting_ = false;
    settle_ = kSettleFrames;
  }
  return pace;
}

}  // namespace varnel::rollback
