#include "training/FrameDataTracker.h"

namespace varnel {

void FrameDataTracker::Observe(const BattleState& before, const BattleState& after) {
  for (int side = 0; side < 2; ++side) {
    Side& s = sides_[side];
    const TPlayer& was = before.Fighters[side];
    const TPlayer& is = after.Fighters[side];
    if (was.FAttackKind == 0 && is.FAttackKind != 0) {
      s.attack = Attack{};
      s.attack.seen = true;
      s.attack.kind = is.FAttackKind;
      s.attack.knife = is.FSpecial == 2;
      s.diveFrames = 0;
      s.ticks = 0;
      s.counting = false;
    }
    if (s.attack.seen && (was.FAttackKind != 0 || is.FAttackKind != 0)) {
      ++s.ticks;
      if (is.FAttackKind == 4 && !s.attack.knife && is.FAttackFrame == DiveWaitFrame()) ++s.diveFrames;
      s.attack.frames = FrameDataOf(s.attack.kind, s.attack.knife ? 2 : 0, was.FSize, s.diveFrames);
      // Over before the box came: only the frames it lasted.
      if (is.FAttackKind == 0 && s.ticks <= s.attack.frames.startup) {
        s.attack.cutShort = true;
        s.attack.frames = AttackFrameData{s.ticks, 0, 0};
      }
    }
  }
  // A hit: the one whose hit points fell was hit by the other.
  for (int victim = 0; victim < 2; ++victim) {
    const int attacker = 1 - victim;
    Side& s = sides_[attacker];
    if (after.Fighters[victim].FHitPoints < before.Fighters[victim].FHitPoints && s.attack.seen) {
      s.attack.hit = true;
      s.attack.advantageKnown = false;
      s.counting = true;
      s.since = 0;
      s.attackerFree = s.victimFree = -1;
    } else if (s.counting) {
      ++s.since;
    }
    if (!s.counting) continue;
    if (s.attackerFree < 0 && after.Fighters[attacker].FAttackKind == 0) s.attackerFree = s.since;
    if (s.victimFree < 0 && after.Fighters[victim].FAttackKind == 0) s.victimFree = s.since;
    if (s.attackerFree >= 0 && s.victimFree >= 0) {
      s.counting = false;
      s.attack.advantageKnown = true;
      s.attack.advantage = s.victimFree - s.attackerFree;
    }
  }
}

void FrameDataTracker::Interrupt() {
  for (Side& s : sides_) s.counting = false;
}

}  // namespace varnel
