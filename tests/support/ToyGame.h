#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "battle/TickInput.h"
#include "rollback/StepReport.h"

namespace varnel::testing {

// A tiny deterministic duel for the rollback session's tests: two fighters
// walk, and a strike in reach costs the other a point and starts a cue (1 or
// 2 by striker). Every control bit changes the state, so any wrong
// prediction shows in the hash. The bout is decided at zero points or at
// kLength ticks.
struct ToyGame {
  static constexpr int32_t kLength = 600;

  struct State {
    int32_t x[2] = {40, 160};
    int32_t hp[2] = {60, 60};
    int32_t tick = 0;
    uint32_t mix = 1;
  };

  static rollback::StepReport Step(State& s, const TickInput& in) {
    rollback::StepReport r;
    for (int p = 0; p < 2; ++p) {
      Controls c = in.player[p];
      if (c.Has(Controls::kLeft)) s.x[p] -= 3;
      if (c.Has(Controls::kRight)) s.x[p] += 3;
      s.x[p] = s.x[p] < 0 ? 0 : s.x[p] > 200 ? 200 : s.x[p];
      s.mix = s.mix * 16777619u ^ (c.bits + 64u * static_cast<uint32_t>(p));
      int32_t gap = s.x[0] - s.x[1];
      if (c.Has(Controls::kAttack) && gap < 50 && gap > -50 && (s.tick + p) % 6 == 0) {
        s.hp[1 - p] -= 1;
        r.AddCue(static_cast<uint8_t>(p + 1));
      }
    }
    ++s.tick;
    r.decided = s.hp[0] <= 0 || s.hp[1] <= 0 || s.tick >= kLength;
    return r;
  }

  static uint64_t Hash(const State& s) {
    unsigned char bytes[sizeof(State)];
    std::memcpy(bytes, &s, sizeof s);
    uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
  }
};

// The toy duel by rules that leave the toy's at one tick: the step to tick
// `kTick` also takes 5 hit points from player 1, each time it is run. It
// stands for a side whose build steps differently, for the desync tests.
template <int32_t kTick>
struct ToyGameChangedAt : ToyGame {
  static rollback::StepReport Step(State& s, const TickInput& in) {
    rollback::StepReport r = ToyGame::Step(s, in);
    if (s.tick == kTick) s.hp[0] -= 5;
    return r;
  }
};

// A player's scripted controls: new random bits every few ticks, so the
// other side's predictions are often wrong.
inline std::vector<Controls> ScriptedControls(uint32_t seed, int ticks) {
  std::mt19937 rng(seed);
  std::vector<Controls> out(static_cast<size_t>(ticks));
  Controls held;
  for (int t = 0; t < ticks; ++t) {
    if (rng() % 6 == 0) held.bits = static_cast<uint8_t>(rng() % 64);
    out[size_t(t)] = held;
  }
  return out;
}

// The same bout played offline: the hash after each tick, until decided.
// Each side's scripted input applies from tick `delay` on, as online.
inline std::vector<uint64_t> OfflineHashes(const std::vector<Controls>& p1, const std::vector<Controls>& p2,
                                           int delay) {
  ToyGame::State s;
  std::vector<uint64_t> out;
  for (int t = 0;; ++t) {
    TickInput in;
    if (t >= delay) in = TickInput{{p1[size_t(t)], p2[size_t(t)]}};
    bool decided = ToyGame::Step(s, in).decided;
    out.push_back(ToyGame::Hash(s));
    if (decided) return out;
  }
}

}  // namespace varnel::testing
