#include "fighters/AttackFrames.h"

#include "combat/AttackEffectFactory.h"
#include "combat/TAtackEffect.h"
#include "fighters/PoseTables.h"
#include "fighters/TPartSprite.h"
#include "fighters/TPlayer.h"
#include "fighters/TWeaponSprite.h"

namespace varnel {

namespace {

void Pose(TPartSprite* part, const AttackPose& pose, int side) {
  if (!pose.set) return;
  part->X = pose.x;
  part->Y = pose.y;
  // Player 2's strips are mirrored, so its pose k is counted from the end.
  part->FramePos = side == kPlayer1 ? pose.pose : part->FrameCount - 1 - pose.pose;
}

void ApplyPhase(TPlayer& f, std::span<const AttackPhase> phases, int n, int side) {
  for (const AttackPhase& phase : phases) {
    if (n < phase.first || n > phase.last) continue;
    Pose(f.FWeaponSprite, phase.weapon, side);
    Pose(f.FRHandSprite, phase.rHand, side);
    Pose(f.FLHandSprite, phase.lHand, side);
    if (phase.effectPattern >= 0 && f.FAttackEffect) f.FAttackEffect->FramePos = phase.effectPattern;
    return;
  }
}

// The engine frees the effect after this pass; forgetting it here keeps the
// fighter from holding a freed sprite.
void KillEffect(TPlayer& f) {
  if (!f.FAttackEffect) return;
  f.FAttackEffect->Kill();
  f.FAttackEffect = nullptr;
}

}  // namespace

int GroundAttackFrame(TPlayer& f, const GroundAttack& a, int side) {
  if (f.FAttackFrame == a.createFrame - 1) f.FAttackEffect = CreateAttackEffect(&f, a.effectKind[side]);
  const int n = ++f.FAttackFrame;
  ApplyPhase(f, a.phases[side], n, side);
  if (n == a.killFrame) KillEffect(f);
  return n;
}

bool AirAttackFrame(TPlayer& f, const AirAttack& a, int side) {
  if (f.FAttackFrame == a.createFrame - 1) f.FAttackEffect = CreateAttackEffect(&f, a.effectKind[side]);
  // The count waits at the dive frame until the fighter is down.
  if (f.FAttackFrame != a.diveFrame) ++f.FAttackFrame;
  const int n = f.FAttackFrame;
  ApplyPhase(f, a.phases[side], n, side);
  if (n == a.diveFrame) f.FJumpState = 0;  // the dive takes over from the jump arc
  if (n == a.killFrame) KillEffect(f);

  if (f.FAttackFrame == a.diveFrame && f.Y < kGroundY) {
    Pose(f.FWeaponSprite, a.diveWeapon[side], side);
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

bool KnifeAttackFrame(TPlayer& f, const KnifeAttack& a, int side) {
  const int n = ++f.FAttackFrame;
  if (n == a.createFrame) f.FAttackEffect = CreateAttackEffect(&f, a.effectKind[side]);
  if (n >= a.stabFirst && n <= a.stabLast) f.FWeaponSprite->X = a.stabX[side];
  if (n == a.killFrame) KillEffect(f);
  return n == a.EndFrame(f.FSize);
}

}  // namespace varnel
