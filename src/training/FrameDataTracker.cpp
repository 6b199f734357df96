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
  // Shots: one of a caster's in the air after the step and not before was
  // cast in it; one gone after it hit or flew off.
  auto flying = [](const BattleState& st, int caster) {
    for (int i = 0; i < st.ShotCount; ++i)
      if (st.Shots[i].Caster == caster && st.Shots[i].Life == kLive) return true;
    return false;
  };
  for (int side = 0; side < 2; ++side) {
    Shot& shot = sides_[side].shot;
    const bool was = flying(before, side), is = flying(after, side);
    if (!was && is) shot = Shot{true, true, false, after.Fighters[side].FAttackFrame, 0};
    if (shot.flying && was) {
      ++shot.flew;
      if (!is) {
        shot.flying = false;
        // A shot takes a fixed share and leaves the one hit free to be slashed.
        const TPlayer &b = before.Fighters[1 - side], &a = after.Fighters[1 - side];
        shot.hit =
            a.FHitPoints < b.FHitPoints && a.Parts[kBodyPart].Collidable == b.Parts[kBodyPart].Collidable;
      }
    }
  }
  // A slash's hit: the one hit lost hit points and its torso can no longer
  // be hit (a shot's hit leaves it as it was).
  for (int victim = 0; victim < 2; ++victim) {
    const int attacker = 1 - victim;
    Side& s = sides_[attacker];
    const TPlayer &b = before.Fighters[victim], &a = after.Fighters[victim];
    const bool slashed =
        a.FHitPoints < b.FHitPoints && b.Parts[kBodyPart].Collidable && !a.Parts[kBodyPart].Collidable;
    if (slashed && s.attack.seen) {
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
  for (Side& s : sides_) {
    s.counting = false;
    s.shot.flying = false;
  }
}

}  // namespace varnel
