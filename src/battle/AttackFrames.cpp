#include "battle/AttackFrames.h"

#include <span>

#include "battle/BattleRules.h"
#include "battle/FighterSide.h"
#include "battle/PoseTables.h"

namespace varnel {

namespace {

void Pose(const BattleState& s, int side, PartState& part, const AttackPose& pose) {
  if (!pose.set) return;
  part.X = pose.x;
  part.Y = pose.y;
  // Player 2's strips are mirrored, so its pose k is counted from the end.
  const int patterns = s.Art[side].body[part.Item].patterns;
  part.FramePos = static_cast<int8_t>(kSides[side].mirroredStrips ? patterns - 1 - pose.pose : pose.pose);
}

void ApplyPhase(BattleState& s, int side, std::span<const AttackPhase> phases, int n) {
  TPlayer& f = s.Fighters[side];
  for (const AttackPhase& phase : phases) {
    if (n < phase.first || n > phase.last) continue;
    Pose(s, side, f.FWeaponSprite(), phase.weapon);
    Pose(s, side, f.FRHandSprite(), phase.rHand);
    Pose(s, side, f.FLHandSprite(), phase.lHand);
    if (phase.effectPattern >= 0 && f.FAttackEffect())
      f.FAttackEffect()->FramePos = static_cast<int8_t>(phase.effectPattern);
    return;
  }
}

// The slash stays in the tree until the step ends; the attack lets go of it
// at once.
void KillEffect(TPlayer& f) {
  if (EffectState* effect = f.FAttackEffect()) effect->Life = kDying;
}

}  // namespace

int GroundAttackFrame(BattleState& s, int side, const GroundAttack& a) {
  TPlayer& f = s.Fighters[side];
  if (f.FAttackFrame == a.createFrame - 1) CreateAttackEffect(s, side, a.effectKind[side]);
  const int n = ++f.FAttackFrame;
  ApplyPhase(s, side, a.phases[side], n);
  if (n == a.killFrame) KillEffect(f);
  return n;
}

bool AirAttackFrame(BattleState& s, int side, const AirAttack& a) {
  TPlayer& f = s.Fighters[side];
  if (f.FAttackFrame == a.createFrame - 1) CreateAttackEffect(s, side, a.effectKind[side]);
  // The count waits at the dive frame until the fighter is down.
  if (f.FAttackFrame != a.diveFrame) ++f.FAttackFrame;
  const int n = f.FAttackFrame;
  ApplyPhase(s, side, a.phases[side], n);
  if (n == a.diveFrame) f.FJumpState = 0;  // the dive takes over from the jump arc
  if (n == a.killFrame) KillEffect(f);

  if (f.FAttackFrame == a.diveFrame && f.Y < kGroundY) {
    Pose(s, side, f.FWeaponSprite(), a.diveWeapon[side]);
    f.Y = f.Y + a.diveSpeed;
  }
  if (f.Y >= kGroundY && f.FAttackFrame == a.diveFrame) {
    f.Y = kGroundY;
    f.FAttackFrame = a.diveFrame + 1;
  }
  // Landed from the jump before the dive began: the attack is over unseen.
  if (f.FAttackFrame < a.diveFrame && f.FJumpState == 0) return true;
  return f.FAttackFrame == a.EndFrame(f.FSize);
}

bool KnifeAttackFrame(BattleState& s, int side, const KnifeAttack& a) {
  TPlayer& f = s.Fighters[side];
  const int n = ++f.FAttackFrame;
  if (n == a.createFrame) CreateAttackEffect(s, side, a.effectKind[side]);
  if (n >= a.stabFirst && n <= a.stabLast) f.FWeaponSprite().X = a.stabX[side];
  if (n == a.killFrame) KillEffect(f);
  return n == a.EndFrame(f.FSize);
}

}  // namespace varnel
