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
//   static void Core::Refill(Core::State&)      the training tools' refill
// The training tools' actions are taken where the replay has them, before
// the next step; a load or a refill first checks the bout it replaces. At
// the first mark (or replaced bout) that differs the timeline stops: it goes
// no further than that tick, and Difference() says where and why.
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
        point_{initial, std::nullopt} {
    Check();
    saved_.push_back(point_);
  }

  const BoutReplay& Replay() const { return replay_; }
  const State& Current() const { return point_.state; }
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
    TakeActions();
    if (AtEnd()) return std::nullopt;
    Events events = Core::Step(point_.state, inputs_[tick_]);
    ++tick_;
    Check();
    if (!difference_ && tick_ % saveEvery_ == 0 && tick_ / saveEvery_ == saved_.size())
      saved_.push_back(point_);
    return events;
  }

  // Moves to `tick`, as far as the replay (or its first difference) allows.
  // Steps taken to get there give no events.
  void Seek(uint32_t tick) {
    // A saved state nearer the target than the current one is a shortcut.
    if (tick < tick_ || (tick / saveEvery_ > tick_ / saveEvery_ && tick / saveEvery_ < saved_.size())) {
      size_t slot = std::min<size_t>(tick / saveEvery_, saved_.size() - 1);
      point_ = saved_[slot];
      tick_ = static_cast<uint32_t>(slot) * saveEvery_;
      // The actions after this many steps are still to be taken.
      nextEvent_ = static_cast<size_t>(
          std::lower_bound(replay_.events.begin(), replay_.events.end(), tick_,
                           [](const TrainingEvent& e, uint32_t t) { return e.tick < t; }) -
          replay_.events.begin());
    }
    while (tick_ < tick && Advance()) {
    }
  }
  void Back(uint32_t ticks) { Seek(tick_ > ticks ? tick_ - ticks : 0); }

 private:
  void Check() {
    if (difference_) return;
    difference_ = CheckMark(replay_, rulesHash_, tick_, Core::Hash(point_.state));
  }

  // The training tools' actions due after the steps taken so far.
  void TakeActions() {
    for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].tick == tick_; ++nextEvent_) {
      const TrainingEvent& e = replay_.events[nextEvent_];
      // What a load or a refill replaces is checked like a mark, and the
      // bout stops there at a difference.
      if (e.action != TrainingAction::kSave && !difference_) {
        if (uint64_t hash = Core::Hash(point_.state); hash != e.replaced)
          difference_ = ReplayDifference{tick_, e.replaced, hash, replay_.header.rulesHash != rulesHash_};
      }
      if (difference_ && difference_->tick <= tick_) return;
      switch (e.action) {
        case TrainingAction::kSave:
          point_.kept = point_.state;
          break;
        case TrainingAction::kLoad:
          // The reader refuses a load before any save.
          if (point_.kept) point_.state = *point_.kept;
          break;
        case TrainingAction::kRefill:
          Core::Refill(point_.state);
          break;
      }
    }
  }

  // The bout and the copy the training tools keep of it.
  struct Point {
    State state;
    std::optional<State> kept;
  };

  BoutReplay replay_;
  std::vector<TickInput> inputs_;
  uint64_t rulesHash_;
  uint32_t saveEvery_;
  Point point_;
  uint32_t tick_ = 0;
  size_t nextEvent_ = 0;      // the first action not yet taken
  std::vector<Point> saved_;  // saved_[i]: after i * saveEvery_ steps, before that tick's actions
  std::optional<ReplayDifference> difference_;
};

}  // namespace varnel::replay
