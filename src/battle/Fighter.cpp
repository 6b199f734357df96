// One fighter's frame, for either side: the standing pose, the fallen check,
// then the rest of the fighter's rules in order (directions and the
// double-tap window, walking or dashing, the hurt timer, the jumps, the
// choice and the frame of an attack).
#include "battle/AttackFrames.h"
#include "battle/BattleRules.h"
#include "battle/FighterSide.h"
#include "battle/PoseTables.h"
#include "battle/SpriteBox.h"
#include "battle/WeaponCategory.h"

namespace varnel {

namespace {

// A part placed at a pose of its strip; player 2's strips are mirrored, so
// its pose k is counted from the strip's end.
void Place(const BattleState& s, int side, PartState& part, const PartPose& pose) {
  part.X = pose.x;
  part.Y = pose.y;
  const int patterns = s.Art[side].body[part.Item].patterns;
  part.FramePos = static_cast<int8_t>(kSides[side].mirroredStrips ? patterns - 1 - pose.pose : pose.pose);
}

// The walk cycle's counter and leg phase; `reverse` walks backwards. In the
// air the legs keep the standing pose.
void AdvanceWalkCycle(BattleState& s, int side, int step, bool reverse) {
  TPlayer& f = s.Fighters[side];
  f.FWalkFrame = static_cast<uint8_t>(f.FWalkFrame + step);
  if (f.FWalkFrame >= kWalkCycle) f.FWalkFrame = 0;
  if (f.FJumpState != 0) return;
  int phase = f.FWalkFrame <= 10 ? 0 : f.FWalkFrame <= 20 ? 1 : 2;
  if (reverse) phase = 2 - phase;
  const LegPose& legs = kLegPoses[side][phase];
  Place(s, side, f.FLLegSprite(), legs.lLeg);
  Place(s, side, f.FRLegSprite(), legs.rLeg);
}

// Movement in screen direction `dir` (+1 right, -1 left). The bound is
// tested on the torso before the move, not clamped.
void Move(TPlayer& f, int dir, double speed) {
  const PartState& body = f.FBodySprite();
  if (dir > 0) {
    if (PartWorldX(f, body) + body.Width < 640) f.X = f.X + speed * f.FSize;
  } else {
    if (PartWorldX(f, body) > 0) f.X = f.X - speed * f.FSize;
  }
}

void WalkForward(BattleState& s, int side) {
  AdvanceWalkCycle(s, side, 1, false);
  Move(s.Fighters[side], kSides[side].facing, kWalkSpeed);
}

void DashForward(BattleState& s, int side) {
  s.Fighters[side].FDashTimer = kDashWindow;
  AdvanceWalkCycle(s, side, 2, false);
  Move(s.Fighters[side], kSides[side].facing, kDashForwardSpeed);
}

void WalkBack(BattleState& s, int side) {
  AdvanceWalkCycle(s, side, 1, true);
  Move(s.Fighters[side], -kSides[side].facing, kWalkSpeed);
}

void DashBack(BattleState& s, int side) {
  s.Fighters[side].FDashTimer = -kDashWindow;
  AdvanceWalkCycle(s, side, 2, true);
  Move(s.Fighters[side], -kSides[side].facing, kDashBackSpeed);
}

// One frame of the arc. The sink is single precision; the sum is double.
void JumpArc(TPlayer& f, bool jump) {
  if (jump && !f.FJumpReleased && f.FJumpSink >= kJumpSinkFloor)
    f.FJumpSink = static_cast<float>(f.FJumpSink - kJumpSinkHeld);
  if (!f.FJumpReleased) f.FJumpReleased = !jump;
  --f.FJumpTimer;
  f.Y = f.Y - 0.1 * f.FJumpTimer + static_cast<double>(f.FJumpSink);
  if (f.Y > kGroundY) {
    f.Y = kGroundY;
    f.FJumpState = 0;
  }
}

// The fallen fighter shows only its lying body, and the bout is decided.
void LieFallen(BattleState& s, int side, StepEvents& events) {
  TPlayer& f = s.Fighters[side];
  for (PartIndex i : {kHeadPart, kLHand, kRHand, kLLeg, kRLeg, kWeaponPart}) f.Parts[i].Visible = false;
  PartState& body = f.FBodySprite();
  const PictureSize& lose = s.Art[side].body[kLoseItem];
  body.Item = kLoseItem;
  body.Width = lose.width;
  body.Height = lose.height;
  // ResetPose put the body back first, so this never drifts.
  if (kSides[side].fallenBodyShifts) body.X -= body.Width;
  s.BoutOver = true;
  events.boutOver = true;
}

void Attack(BattleState& s, int side);

// The fighter's frame after the standing pose and the fallen check: the
// directions, the double-tap window, walking or dashing, the hurt timer, the
// jumps and the attack, in this order.
void StepWithControls(BattleState& s, int side, Controls c) {
  TPlayer& f = s.Fighters[side];
  const FighterSide& sd = kSides[side];
  f.FForward = c.Has(sd.forwardBit);
  f.FBack = c.Has(sd.backBit);
  if (f.FAttackFrame > 0) {
    f.FForward = false;
    f.FBack = false;
  }
  if (f.FForward) f.FBack = false;

  // Releasing a direction opens its double-tap window; the timer runs down
  // towards zero from either side.
  if (f.FWasForward && !f.FForward) f.FDashTimer = kDashWindow;
  if (f.FDashTimer > 0) f.FDashTimer = static_cast<int8_t>(f.FDashTimer - 1);
  if (f.FWasBack && !f.FBack) f.FDashTimer = -kDashWindow;
  if (f.FDashTimer < 0) f.FDashTimer = static_cast<int8_t>(f.FDashTimer + 1);

  if (!f.FForward && !f.FBack) f.FWalkFrame = 0;
  f.FWasForward = f.FForward;
  f.FWasBack = f.FBack;

  if (f.FForward) {
    if (f.FDashTimer > 0)
      DashForward(s, side);
    else
      WalkForward(s, side);
  }
  if (f.FBack) {
    if (f.FDashTimer < 0)
      DashBack(s, side);
    else
      WalkBack(s, side);
  }
  if (f.FHurtTimer != 0) --f.FHurtTimer;

  const bool jump = c.Has(Controls::kJump);
  if (jump && f.FJumpState == 0 && f.FAttackFrame == 0) {
    f.FJumpState = 1;
    f.FJumpTimer = kJumpClock;
    f.FJumpReleased = false;
    f.FJumpSink = f.FSize;
  }
  if (jump && f.FJumpReleased && f.FSpecial == 1 && f.FJumpState == 1) {
    f.FJumpState = 2;
    f.FJumpTimer = kJumpClock;
    f.FJumpReleased = false;
    f.FJumpSink = kSecondJumpSink;
  }
  if (f.FJumpState > 0) JumpArc(f, jump);

  if (c.Has(Controls::kAttack) && f.FAttackKind == 0) {
    if (f.FJumpState != 0)
      f.FAttackKind = 4;
    else if (c.Has(Controls::kUp))
      f.FAttackKind = 2;
    else if (c.Has(Controls::kDown))
      f.FAttackKind = 3;
    else
      f.FAttackKind = 1;
  }
  if (f.FAttackKind != 0) Attack(s, side);
}

// One frame of the current attack; the knife has one move whatever the kind.
void Attack(BattleState& s, int side) {
  TPlayer& f = s.Fighters[side];
  if (f.FSpecial == 2) {
    if (KnifeAttackFrame(s, side, kKnifeAttack)) EndAttack(s, side);
    return;
  }
  switch (f.FAttackKind) {
    case 1:
      if (GroundAttackFrame(s, side, kNeutralAttack) == kNeutralAttack.EndFrame(f.FSize)) EndAttack(s, side);
      break;
    case 2:
      if (GroundAttackFrame(s, side, kUpAttack) == kUpAttack.EndFrame(f.FSize)) EndAttack(s, side);
      break;
    case 3: {
      // A magic weapon also fires its shot, one at a time, as the blade drops low.
      const int n = GroundAttackFrame(s, side, kDownAttack);
      if (n == kDownAttack.EndFrame(f.FSize)) EndAttack(s, side);
      if (f.FWeapon.Category == wcMagic && n == kMagicShotFrame && f.FMagicReady) FireShot(s, side);
      break;
    }
    case 4:
      if (AirAttackFrame(s, side, kAirAttack)) EndAttack(s, side);
      break;
    default:
      break;
  }
}

}  // namespace

// The torso always shows pattern 0; the face strip is addressed directly.
void ResetPose(BattleState& s, int side) {
  TPlayer& f = s.Fighters[side];
  const StandingPose& stand = kStandingPoses[side];
  Place(s, side, f.FWeaponSprite(), f.FSpecial == 2 ? stand.knife : stand.weapon);
  PartState& body = f.FBodySprite();
  body.X = stand.body.x;
  body.Y = stand.body.y;
  body.FramePos = 0;
  PartState& head = f.FHeadSprite();
  head.X = stand.head.x;
  head.Y = stand.head.y;
  head.FramePos = f.FHurtTimer > 0 ? kSides[side].faceHurt : kSides[side].faceNormal;
  Place(s, side, f.FLHandSprite(), stand.lHand);
  Place(s, side, f.FRHandSprite(), stand.rHand);
  Place(s, side, f.FLLegSprite(), stand.lLeg);
  Place(s, side, f.FRLegSprite(), stand.rLeg);
}

void FighterStep(BattleState& s, int side, Controls controls, StepEvents& events) {
  ResetPose(s, side);
  if (s.Fighters[side].FFallen) {
    LieFallen(s, side, events);
    return;
  }
  StepWithControls(s, side, controls);
}

void ClearAttack(TPlayer& fighter) {
  fighter.FAttackKind = 0;
  fighter.FAttackFrame = 0;
}

void EndAttack(BattleState& s, int side) {
  ClearAttack(s.Fighters[side]);
  TPlayer& other = s.Fighters[1 - side];
  other.FBodySprite().Collidable = true;
  other.FHeadSprite().Collidable = true;
}

}  // namespace varnel
