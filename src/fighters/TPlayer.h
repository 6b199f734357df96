#pragma once

#include <cstdint>

#include "platform/TSprite.h"
#include "select/TWeapon.h"

namespace varnel {

class TAtackEffect;
class TPartSprite;
class TBodySprite;
class THeadSprite;
class TWeaponSprite;

// A fighter: an invisible anchor sprite on the ground line whose seven
// body-part children are re-posed relative to it every frame. The fields are
// public because the attacks, the hit code, the battle step and the tests all
// read and write them. The two concrete fighters differ only by their mirror
// and by where they read their controls.
class TPlayer : public TSprite {
 public:
  // Reads FWeapon, so the derived class copies the weapon in first.
  TPlayer(TSprite* parent, const TWeapon& weapon);

  // Movement, poses and attacks; each call is one frame of its action.
  virtual void WalkForward() = 0;
  virtual void DashForward() = 0;
  virtual void WalkBack() = 0;
  virtual void DashBack() = 0;
  virtual void JumpStep() = 0;
  virtual void LegPose1() = 0;
  virtual void LegPose2() = 0;
  virtual void LegPose3() = 0;
  virtual void AttackNeutral() = 0;
  virtual void AttackUp() = 0;
  virtual void AttackDown() = 0;
  virtual void AttackAir() = 0;
  virtual void AttackKnife() = 0;
  virtual void ResetPose() = 0;

  uint8_t FJumpState = 0;
  int32_t FAttackFrame = 0;
  float FJumpSink = 0;
  int8_t FDashTimer = 0;
  bool FWasForward = false;
  bool FWasBack = false;
  bool FJumpReleased = false;
  uint8_t FSpecial = 0;
  TAtackEffect* FAttackEffect = nullptr;
  uint8_t FAttackKind = 0;
  uint8_t FWalkFrame = 0;
  bool FForward = false;
  bool FBack = false;
  bool FFallen = false;
  bool FMagicReady = true;
  uint8_t FPower = 0;
  uint8_t FSize = 0;
  TWeapon FWeapon;
  TPartSprite* FLHandSprite = nullptr;
  TPartSprite* FRHandSprite = nullptr;
  TPartSprite* FLLegSprite = nullptr;
  TPartSprite* FRLegSprite = nullptr;
  TBodySprite* FBodySprite = nullptr;
  THeadSprite* FHeadSprite = nullptr;
  TWeaponSprite* FWeaponSprite = nullptr;
  int32_t FJumpTimer = 0;
  int32_t FHitPoints = 1000;
  int32_t FHurtTimer = 0;

 protected:
  // The part of the step both fighters share, steps 4 to 17, once the
  // controls of this frame are known.
  struct Controls {
    bool forward = false, back = false, up = false, down = false;
    bool jump = false, attack = false;
  };
  void StepWithControls(const Controls& controls);
  // Jump arc shared by both fighters; the control is read by JumpActive.
  void JumpArc();
  virtual bool JumpActive() const = 0;
  // The walk cycle's counter and leg phase; `reverse` walks backwards.
  void AdvanceWalkCycle(int step, bool reverse);
};

// Ends the attack's counting: no kind, no frame.
void ClearAttack(TPlayer* player);

}  // namespace varnel
