/*
 * Drives the left-hand fighter, which faces right, from the states of DXInput. Each frame Advance
 * puts the parts back in the standing pose, then either shows the fallen body and ends the bout or
 * packs the input into Controls for the shared step. The walk, dash, jump and leg methods supply
 * this side's directions and poses, and EndAttack makes the opponent hittable again.
 */
#include "fighters/TMine.h"

#include "app/MainForm.h"
#include "fighters/PoseTables.h"
#include "fighters/TBodySprite.h"
#include "fighters/TEnemy.h"
#include "fighters/THeadSprite.h"
#include "fighters/TWeaponSprite.h"
#include "game/Battle.h"
#include "input/TDXInput.h"

namespace varnel {

namespace {

const StandingPose& kStand = kStandingPoses[0];

void Place(TPartSprite* part, const PartPose& pose) {
  part->X = pose.x;
  part->Y = pose.y;
  part->FramePos = pose.pose;
}

}  // namespace

TMine::TMine(TSprite* parent) : TPlayer(parent, MineWeapon) {
  X = 100;
  Y = kGroundY;
}

// The fighter's frame: pose, input, the fallen check, then the shared step.
void TMine::Advance(int /*moveCount*/) {
  ResetPose();
  // Copied before the controls are built, because JumpActive reads FStates and not the device.
  FStates = Form1->DXInput->States;
  if (FFallen) {
    FHeadSprite->Visible = false;
    FLHandSprite->Visible = false;
    FRHandSprite->Visible = false;
    FLLegSprite->Visible = false;
    FRLegSprite->Visible = false;
    FWeaponSprite->Visible = false;
    TPictureCollectionItem* lose = Form1->BodyList.Items(kLoseItem);
    FBodySprite->Image = lose;
    // The width must be the fallen picture's before X is shifted by it below.
    FBodySprite->Width = lose->GetPatternWidth();
    FBodySprite->Height = lose->GetPatternHeight();
    // The body lies away from the opponent; ResetPose put it back first, so
    // this never drifts.
    FBodySprite->X -= FBodySprite->Width;
    BoutOver = true;
    return;
  }
  Controls c;
  c.forward = HasState(InputState::Right, FStates);
  c.back = HasState(InputState::Left, FStates);
  c.up = HasState(InputState::Up, FStates);
  c.down = HasState(InputState::Down, FStates);
  c.jump = JumpActive();
  c.attack = HasState(InputState::Button1, FStates);
  StepWithControls(c);
}

bool TMine::JumpActive() const {
  return HasState(InputState::Button2, FStates);
}

// Movement: bounds are tested on the torso before the move, not clamped.
void TMine::WalkForward() {
  AdvanceWalkCycle(1, false);
  // The torso's edge decides, not X: at 639 the full step is still taken, at 640 the legs go on
  // cycling but the fighter stays put.
  if (FBodySprite->WorldX() + FBodySprite->Width < 640) X = X + kWalkSpeed * FSize;
}

void TMine::DashForward() {
  // The sign keeps the direction: positive after a dash forward, negative after a dash back. Each
  // dashing frame sets the full window again.
  FDashTimer = kDashWindow;
  AdvanceWalkCycle(2, false);
  if (FBodySprite->WorldX() + FBodySprite->Width < 640) X = X + kDashForwardSpeed * FSize;
}

void TMine::WalkBack() {
  AdvanceWalkCycle(1, true);
  if (FBodySprite->WorldX() > 0) X = X - kWalkSpeed * FSize;
}

void TMine::DashBack() {
  FDashTimer = -kDashWindow;
  AdvanceWalkCycle(2, true);
  if (FBodySprite->WorldX() > 0) X = X - kDashBackSpeed * FSize;
}

void TMine::JumpStep() {
  JumpArc();
}

// Poses.
void TMine::LegPose1() {
  // Only the legs are placed, so the arms, torso and head keep what ResetPose or an attack gave
  // them.
  Place(FLLegSprite, kLegPoses[0][0].lLeg);
  Place(FRLegSprite, kLegPoses[0][0].rLeg);
}

void TMine::LegPose2() {
  Place(FLLegSprite, kLegPoses[0][1].lLeg);
  Place(FRLegSprite, kLegPoses[0][1].rLeg);
}

void TMine::LegPose3() {
  Place(FLLegSprite, kLegPoses[0][2].lLeg);
  Place(FRLegSprite, kLegPoses[0][2].rLeg);
}

void TMine::ResetPose() {
  Place(FWeaponSprite, FSpecial == 2 ? kStand.knife : kStand.weapon);
  Place(FBodySprite, kStand.body);
  Place(FHeadSprite, kStand.head);
  // Must follow Place, which has just set the head's pattern from the table; the hurt face is
  // pattern 1 here.
  FHeadSprite->FramePos = FHurtTimer > 0 ? 1 : 0;
  Place(FLHandSprite, kStand.lHand);
  Place(FRHandSprite, kStand.rHand);
  Place(FLLegSprite, kStand.lLeg);
  Place(FRLegSprite, kStand.rLeg);
}

void EndAttack(TMine* mine) {
  ClearAttack(mine);
  // Enemy may be null, and then only this fighter's own attack is cleared. Otherwise both hurt
  // boxes, torso and head, are switched on again together.
  if (Enemy) {
    Enemy->FBodySprite->Collidable = true;
    Enemy->FHeadSprite->Collidable = true;
  }
}

}  // namespace varnel
