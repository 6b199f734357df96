#pragma once

#include <cstdint>

#include "battle/BattleState.h"
#include "battle/FrameData.h"

namespace varnel {

// The training mode's frame data for both players: each one's last attack
// with its frames from the attack tables, and, when it hit, the frame
// advantage counted from the hit: how many more steps the one hit stays in
// an attack of its own than the attacker does (positive: the attacker acts
// first). A hit does not stop the one hit, so the advantage is often the
// attacker's loss. It only watches steps: before and after.
class FrameDataTracker {
 public:
  struct Attack {
    bool seen = false;
    uint8_t kind = 0;
    bool knife = false;
    AttackFrameData frames;
    // The attack ended before its hit box came (a jump landed first).
    bool cutShort = false;
    bool hit = false;
    // Counted once both can act after the hit.
    bool advantageKnown = false;
    int advantage = 0;

    // The start-up as players count it: the attack's first active frame
    // (the frames before it and that one). Cut short, the frames it lasted.
    int FirstActive() const { return cutShort ? frames.startup : frames.startup + 1; }
  };

  // A magic shot: the attack frame it was cast in, the frames it flew and
  // how far (until it hit, or left the screen).
  struct Shot {
    bool seen = false, flying = false, hit = false;
    int castFrame = 0, flew = 0;
    int Distance() const { return flew * kShotSpeed; }
  };
  static constexpr int kShotSpeed = 5;

  void Observe(const BattleState& before, const BattleState& after);
  // Forgets a count in progress (the bout was put back to a saved state).
  void Interrupt();
  void Clear() { *this = FrameDataTracker{}; }

  const Attack& Last(int side) const { return sides_[side].attack; }
  const Shot& LastShot(int side) const { return sides_[side].shot; }

 private:
  struct Side {
    Attack attack;
    Shot shot;
    int diveFrames = 0;
    int ticks = 0;
    // Counting after a hit: steps since, and when each could act again
    // (-1 not yet).
    bool counting = false;
    int since = 0, attackerFree = -1, victimFree = -1;
  };
  Side sides_[2];
};

}  // namespace varnel
