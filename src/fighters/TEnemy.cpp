#include "fighters/TEnemy.h"

#include "app/MainForm.h"
#include "fighters/PoseTables.h"
#include "fighters/TBodySprite.h"
#include "fighters/THeadSprite.h"
#include "fighters/TMine.h"
#include "fighters/TWeaponSprite.h"
#include "game/Battle.h"
#include "input/Ddidex.h"

namespace varnel {

namespace {

const StandingPose& kStand = kStandingPoses[1];

// Player 2's strips are mirrored, so pose k is pattern FrameCount - 1 - k.
void Place(TPartSprite* part, const PartPose& pose) {
  part->X = pose.x;
  part->Y = pose.y;
  part->FramePos = part->FrameCount - 1 - pose.pose;
}

}  // namespace

TEnemy::TEnemy(TSprite* parent) : TPlayer(parent, PlayMode == pmTraining ? MineWeapon : EnemyPlayer.Weapon) {
  X = 540;
  Y = kGroundY;
}

// The fighter's frame: pose, the fallen check, then the shared step with the
// pad's reading. The pad faces the other way: axis -1 is forward.
void TEnemy::Advance(int /*moveCount*/) {
  ResetPose();
  if (FFallen) {
    FHeadSprite->Visible = false;
    FLHandSprite->Visible = false;
    FRHandSprite->Visible = false;
    FLLegSprite->Visible = false;
    FRLegSprite->Visible = false;
    FWeaponSprite->Visible = false;
    TPictureCollectionItem* lose = Form1->MirrorList.Items(kLoseItem);
    FBodySprite->Image = lose;
    FBodySprite->Width = lose->GetPatternWidth();
    FBodySprite->Height = lose->GetPatternHeight();
    BoutOver = true;
    return;
  }
  TPadAxes axes{};
  Form1->PadInput->GetAxes(axes);
  Controls c;
  c.forward = axes[0] == -1;
  c.back = axes[0] == 1;
  c.up = axes[1] == -1;
  c.down = axes[1] == 1;
  c.jump = JumpActive();
  c.attack = Form1->PadInput->ButtonDown(0);
  StepWithControls(c);
}

bool TEnemy::JumpActive() const {
  return Form1->PadInput->ButtonDown(1);
}

// Movement: bounds are tested on the torso before the move, not clamped.
void TEnemy::WalkForward() {
  AdvanceWalkCycle(1, false);
  if (FBodySprite->WorldX() > 0) X = X - kWalkSpeed * FSize;
}

void TEnemy::DashForward() {
  FDashTimer = kDashWindow;
  AdvanceWalkCycle(2, false);
  if (FBodySprite->WorldX() > 0) X = X - kDashForwardSpeed * FSize;
}

void TEnemy::WalkBack() {
  AdvanceWalkCycle(1, true);
  if (FBodySprite->WorldX() + FBodySprite->Width < 640) X = X + kWalkSpeed * FSize;
}

void TEnemy::DashBack() {
  FDashTimer = -kDashWindow;
  AdvanceWalkCycle(2, true);
  if (FBodySprite->WorldX() + FBodySprite->Width < 640) X = X + kDashBackSpeed * FSize;
}

void TEnemy::JumpStep() {
  JumpArc();
}

// Poses.
void TEnemy::LegPose1() {
  Place(FLLegSprite, kLegPoses[1][0].lLeg);
  Place(FRLegSprite, kLegPoses[1][0].rLeg);
}

void TEnemy::LegPose2() {
  Place(FLLegSprite, kLegPoses[1][1].lLeg);
  Place(FRLegSprite, kLegPoses[1][1].rLeg);
}

void TEnemy::LegPose3() {
  Place(FLLegSprite, kLegPoses[1][2].lLeg);
  Place(FRLegSprite, kLegPoses[1][2].rLeg);
}

// The torso keeps pattern 0; the mirrored face strip is addressed directly,
// 1 the normal face and 0 the hurt one.
void TEnemy::ResetPose() {
  Place(FWeaponSprite, FSpecial == 2 ? kStand.knife : kStand.weapon);
  FBodySprite->X = kStand.body.x;
  FBodySprite->Y = kStand.body.y;
  FHeadSprite->X = kStand.head.x;
  FHeadSprite->Y = kStand.head.y;
  FHeadSprite->FramePos = FHurtTimer == 0 ? 1 : 0;
  Place(FLHandSprite, kStand.lHand);
  Place(FRHandSprite, kStand.rHand);
  Place(FLLegSprite, kStand.lLeg);
  Place(FRLegSprite, kStand.rLeg);
}

void EndAttack(TEnemy* enemy) {
  ClearAttack(enemy);
  if (Mine) {
    Mine->FBodySprite->Collidable = true;
    Mine->FHeadSprite->Collidable = true;
  }
}

}  // namespace varnel
