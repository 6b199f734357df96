#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/TickInput.h"
#include "replay/BoutReplay.h"
#include "replay/ReplayCheck.h"

namespace varnel::replay {

// Plays a replay against the battle rules, checking every mark, and moves
// about in it: forward a step at a time, or to any tick reached so far by
// restoring a saved state and stepping from there (never by playing again
// from the start). Core supplies the rules:
//   Core::State   the whole bout, copied as a value
//   Core::Events  what one step asks the outside to do (cues)
//   static Core::Events Core::Step(Core::State&, const TickInput&)
//   static uint64_t Core::Hash(const Core::State&)
// At the first mark that differs the timeline stops: it goes no further than
// that tick, and Difference() says where and why.
template <class Core>
class ReplayTimeline {
 public:
  using State = typename Core::State;
  using Events = typename Core::Events;

  // At most this many saved states, so a long bout costs bounded memory;
  // a bout of up to 1000 marks keeps one at every mark.
  static constexpr uint32_t kMaxSavedStates = 1000;

  ReplayTimeline(BoutReplay replay, const State& initial, uint64_t rulesHash)
      : replay_(std::move(replay)),
        inputs_(replay_.Inputs()),
        rulesHash_(rulesHash),
        saveEvery_(kMarkInterval * (1 + replay_.ticks / (kMarkInterval * kMaxSavedStates))),
        state_(initial) {
    Check();
    saved_.push_back(state_);
  }

  const BoutReplay& Replay() const { return replay_; }
  const State& Current() const { return state_; }
  uint32_t Tick() const { return tick_; }
  uint32_t End() const { return replay_.ticks; }
  const std::optional<ReplayDifference>& Difference() const { return difference_; }
  bool AtEnd() const { return tick_ >= replay_.ticks || (difference_ && tick_ >= difference_->tick); }
  // The input of the step that led to the current state (none at tick 0).
  std::optional<TickInput> LastInput() const {
    if (tick_ == 0) return std::nullopt;
    return inputs_[tick_ - 1];
  }

  // One step with the replay's input; its events, or nothing at the end.
  std::optional<Events> Advance() {
    if (AtEnd()) return std::nullopt;
    Events events = Core::Step(state_, inputs_[tick_]);
    ++tick_;
    Check();
    if (!difference_ && tick_ % saveEvery_ == 0 && tick_ / saveEvery_ == saved_.size())
      saved_.push_back(state_);
    return events;
  }

  // Moves to `tick`, as far as the replay (or its first difference) allows.
  // Steps taken to get there give no events.
  void Seek(uint32_t tick) {
    // A saved state nearer the target than the current one is a shortcut.
    if (tick < tick_ || (tick / saveEvery_ > tick_ / saveEvery_ && tick / saveEvery_ < saved_.size())) {
      size_t slot = std::min<size_t>(tick / saveEvery_, saved_.size() - 1);
      state_ = saved_[slot];
      tick_ = static_cast<uint32_t>(slot) * saveEvery_;
    }
    while (tick_ < tick && Advance()) {
    }
  }
  void Back(uint32_t ticks) { Seek(tick_ > ticks ? tick_ - ticks : 0); }

 private:
  void Check() {
    if (difference_) return;
    difference_ = CheckMark(replay_, rulesHash_, tick_, Core::Hash(state_));
  }

  BoutReplay replay_;
  std::vector<TickInput> inputs_;
  uint64_t rulesHash_;
  uint32_t saveEvery_;
  State state_;
  uint32_t tick_ = 0;
  std::vector<State> saved_;  // saved_[i]: the state after i * saveEvery_ steps
  std::optional<ReplayDifference> difference_;
};

}  // namespace varnel::replay
