#pragma once

#include <vector>

#include "replay/ReplayTimeline.h"

namespace varnel::replay {

// The watcher's controls over a timeline, one frame at a time: play at ×1,
// ×2 or ×4 (that many steps a frame), pause, step one tick while paused,
// jump back 5 s or to the start. Each frame gives the events of the steps
// it played, for their cues; jumps play none. It stops at the end and at the
// first difference.
template <class Core>
class ReplayWatcher {
 public:
  using Events = typename Core::Events;
  static constexpr uint32_t kBackTicks = 5 * 60;

  ReplayWatcher(BoutReplay replay, const typename Core::State& initial, uint64_t rulesHash)
      : timeline_(std::move(replay), initial, rulesHash) {}

  const ReplayTimeline<Core>& Timeline() const { return timeline_; }

  bool Paused() const { return paused_; }
  void TogglePause() { paused_ = !paused_; }
  // One tick forward at the next frame; only while paused.
  void StepOnce() {
    if (paused_) stepPending_ = true;
  }
  int Speed() const { return speed_; }
  void SetSpeed(int speed) { speed_ = speed == 2 || speed == 4 ? speed : 1; }
  void Back() { timeline_.Back(kBackTicks); }
  void ToStart() { timeline_.Seek(0); }
  void Seek(uint32_t tick) { timeline_.Seek(tick); }

  std::vector<Events> Frame() {
    std::vector<Events> played;
    int steps = paused_ ? (stepPending_ ? 1 : 0) : speed_;
    stepPending_ = false;
    for (int i = 0; i < steps; ++i) {
      std::optional<Events> events = timeline_.Advance();
      if (!events) break;
      played.push_back(*events);
    }
    return played;
  }

 private:
  ReplayTimeline<Core> timeline_;
  bool paused_ = false;
  bool stepPending_ = false;
  int speed_ = 1;
};

}  // namespace varnel::replay
