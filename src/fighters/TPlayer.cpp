#include "fighters/TPlayer.h"

#include "fighters/PoseTables.h"

namespace varnel {

namespace {

uint8_t SpecialOf(const TWeapon& weapon) {
  // The name decides before the category: the second-jump sword is special
  // whatever its category says.
  if (weapon.Name == "フリューゲル") return 1;
  if (weapon.Category == wcKnife) return 2;
  return 0;
}

}  // namespace

TPlayer::TPlayer(TSprite* parent, const TWeapon& weapon) : TSprite(parent), FWeapon(weapon) {
  Collidable = true;
  Movable = true;
  Visible = true;
  FPower = static_cast<uint8_t>(FWeapon.Power + 5);
  FSize = static_cast<uint8_t>(FWeapon.Size + 5);
  FSpecial = SpecialOf(FWeapon);
  FMagicReady = true;
  FHitPoints = 1000;
}

// Steps 4 to 17 of a fighter's frame, in this order.
void TPlayer::StepWithControls(const Controls& c) {
  FForward = c.forward;
  FBack = c.back;
  if (FAttackFrame > 0) {
    FForward = false;
    FBack = false;
  }
  if (FForward) FBack = false;

  // Releasing a direction opens its double-tap window; the timer runs down
  // towards zero from either side.
  if (FWasForward && !FForward) FDashTimer = kDashWindow;
  if (FDashTimer > 0) FDashTimer = static_cast<int8_t>(FDashTimer - 1);
  if (FWasBack && !FBack) FDashTimer = -kDashWindow;
  if (FDashTimer < 0) FDashTimer = static_cast<int8_t>(FDashTimer + 1);

  if (!FForward && !FBack) FWalkFrame = 0;
  FWasForward = FForward;
  FWasBack = FBack;

  if (FForward) {
    if (FDashTimer > 0)
      DashForward();
    else
      WalkForward();
  }
  if (FBack) {
    if (FDashTimer < 0)
      DashBack();
    else
      WalkBack();
  }
  if (FHurtTimer != 0) --FHurtTimer;

  if (c.jump && FJumpState == 0 && FAttackFrame == 0) {
    FJumpState = 1;
    FJumpTimer = kJumpClock;
    FJumpReleased = false;
    FJumpSink = FSize;
  }
  if (c.jump && FJumpReleased && FSpecial == 1 && FJumpState == 1) {
    FJumpState = 2;
    FJumpTimer = kJumpClock;
    FJumpReleased = false;
    FJumpSink = kSecondJumpSink;
  }
  if (FJumpState > 0) JumpStep();

  if (c.attack && FAttackKind == 0) {
    if (FJumpState != 0)
      FAttackKind = 4;
    else if (c.up)
      FAttackKind = 2;
    else if (c.down)
      FAttackKind = 3;
    else
      FAttackKind = 1;
  }
  if (FAttackKind != 0) {
    if (FSpecial == 2) {
      AttackKnife();
    } else {
      switch (FAttackKind) {
        case 1:
          AttackNeutral();
          break;
        case 2:
          AttackUp();
          break;
        case 3:
          AttackDown();
          break;
        case 4:
          AttackAir();
          break;
        default:
          break;
      }
    }
  }
}

// One frame of the arc. The sink is single precision; the sum is double.
void TPlayer::JumpArc() {
  const bool jump = JumpActive();
  if (jump && !FJumpReleased && FJumpSink >= kJumpSinkFloor)
    FJumpSink = static_cast<float>(FJumpSink - kJumpSinkHeld);
  if (!FJumpReleased) FJumpReleased = !jump;
  --FJumpTimer;
  Y = Y - 0.1 * FJumpTimer + static_cast<double>(FJumpSink);
  if (Y > kGroundY) {
    Y = kGroundY;
    FJumpState = 0;
  }
}

// The leg phase follows the counter; walking back runs the phases backwards.
// In the air the legs keep the standing pose.
void TPlayer::AdvanceWalkCycle(int step, bool reverse) {
  FWalkFrame = static_cast<uint8_t>(FWalkFrame + step);
  if (FWalkFrame >= kWalkCycle) FWalkFrame = 0;
  if (FJumpState != 0) return;
  int phase = FWalkFrame <= 10 ? 0 : FWalkFrame <= 20 ? 1 : 2;
  if (reverse) phase = 2 - phase;
  switch (phase) {
    case 0:
      LegPose1();
      break;
    case 1:
      LegPose2();
      break;
    default:
      LegPose3();
      break;
  }
}

void ClearAttack(TPlayer* player) {
  player->FAttackKind = 0;
  player->FAttackFrame = 0;
}

}  // namespace varnel
