#pragma once

// A stand-in for the battle rules in the replay library's tests: a state
// whose hash depends on the weapons, the mode and every input in order, so a
// replay played under other rules or with other inputs shows at a mark.
#include <cstdint>
#include <random>
#include <vector>

#include "battle/TickInput.h"
#include "replay/BoutReplay.h"
#include "replay/ReplayRecorder.h"

namespace varnel::testing {

struct ToyBout {
  struct State {
    uint64_t h = 0;
    uint32_t steps = 0;
  };
  using Events = int;  // steps taken by this state, as a step's "events"

  static inline uint64_t salt = 0;  // changed by a test to play under other rules

  static uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }
  static State Start(const replay::ReplayHeader& h) {
    uint64_t seed = uint64_t{h.side[0].weapon.category} | uint64_t{uint8_t(h.side[0].weapon.index)} << 8 |
                    uint64_t{h.side[1].weapon.category} << 16 |
                    uint64_t{uint8_t(h.side[1].weapon.index)} << 24 |
                    uint64_t{static_cast<uint8_t>(h.mode)} << 32;
    return {Mix(seed ^ salt), 0};
  }
  static Events Step(State& s, const TickInput& in) {
    s.h = Mix(s.h ^ in.player[0].bits ^ uint64_t{in.player[1].bits} << 8);
    return static_cast<Events>(++s.steps);
  }
  static uint64_t Hash(const State& s) { return s.h; }
  static void Refill(State& s) { s.h = Mix(s.h ^ 0xF111); }
};

// Controls as a player might hold them: each held for a while, then changed.
class HeldControls {
 public:
  HeldControls(uint32_t seed, int shortest, int longest) : rng_(seed), hold_(shortest, longest) {}
  Controls Next() {
    if (left_-- <= 0) {
      current_.bits = static_cast<uint8_t>(bits_(rng_));
      left_ = hold_(rng_) - 1;
    }
    return current_;
  }

 private:
  std::mt19937 rng_;
  std::uniform_int_distribution<int> hold_;
  std::uniform_int_distribution<int> bits_{0, Controls::kAllBits};
  Controls current_;
  int left_ = 0;
};

inline replay::ReplayHeader SampleHeader() {
  replay::ReplayHeader h;
  h.rulesHash = 0x1234'5678'9ABC'DEF0ull;
  h.mode = replay::ReplayMode::kVersus;
  h.date = 1797613219;  // 2026-12-18 17:00:19 UTC
  h.side[0] = {"プレイヤー", replay::PlayerKind::kLocal, 0, 0, {0, 1}};
  h.side[1] = {"P2", replay::PlayerKind::kLocal, 0, 0, {2, 0}};
  return h;
}

// A bout of `ticks` steps recorded under the toy rules.
inline replay::BoutReplay RecordToyBout(const replay::ReplayHeader& header, uint32_t ticks, uint32_t seed,
                                        int shortest = 4, int longest = 30) {
  ToyBout::State state = ToyBout::Start(header);
  replay::ReplayRecorder recorder(header, ToyBout::Hash(state));
  HeldControls p1(seed, shortest, longest), p2(seed + 1, shortest, longest);
  for (uint32_t t = 0; t < ticks; ++t) {
    TickInput input{{p1.Next(), p2.Next()}};
    ToyBout::Step(state, input);
    recorder.Record(input, ToyBout::Hash(state));
  }
  return recorder.Finish(replay::ReplayOutcome::kPlayer1);
}

// A training bout of `ticks` steps under the toy rules in which the tools
// act after the given steps: a save, a load and a refill in turn (after
// step 0 too, and several after one step when a tick is given twice).
inline replay::BoutReplay RecordToyTraining(uint32_t ticks, const std::vector<uint32_t>& actAt,
                                            uint32_t seed) {
  replay::ReplayHeader header = SampleHeader();
  header.mode = replay::ReplayMode::kTraining;
  ToyBout::State state = ToyBout::Start(header), kept = state;
  replay::ReplayRecorder recorder(header, ToyBout::Hash(state));
  HeldControls p1(seed, 4, 30), p2(seed + 1, 4, 30);
  size_t next = 0, turn = 0;
  for (uint32_t t = 0; t <= ticks; ++t) {
    for (; next < actAt.size() && actAt[next] == t; ++next, ++turn) {
      const auto action = static_cast<replay::TrainingAction>(1 + turn % 3);
      recorder.Act(action, ToyBout::Hash(state));
      if (action == replay::TrainingAction::kSave) kept = state;
      if (action == replay::TrainingAction::kLoad) state = kept;
      if (action == replay::TrainingAction::kRefill) ToyBout::Refill(state);
    }
    if (t == ticks) break;
    TickInput input{{p1.Next(), p2.Next()}};
    ToyBout::Step(state, input);
    recorder.Record(input, ToyBout::Hash(state));
  }
  return recorder.Finish(replay::ReplayOutcome::kUndecided);
}

// Takes the marks again for the replay's inputs as they now are.
inline void MarkUnderToyRules(replay::BoutReplay& replay) {
  ToyBout::State state = ToyBout::Start(replay.header);
  replay.marks = {ToyBout::Hash(state)};
  std::vector<TickInput> inputs = replay.Inputs();
  for (uint32_t t = 1; t <= replay.ticks; ++t) {
    ToyBout::Step(state, inputs[t - 1]);
    if (replay.MarkTick(replay.marks.size()) == t) replay.marks.push_back(ToyBout::Hash(state));
  }
}

}  // namespace varnel::testing
