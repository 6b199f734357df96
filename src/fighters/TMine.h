#pragma once

#include "fighters/TPlayer.h"
#include "input/InputStates.h"

namespace varnel {

// Player 1's fighter: starts on the left facing right, reads the keyboard
// states copied from DXInput and draws from BodyList.
class TMine : public TPlayer {
 public:
  explicit TMine(TSprite* parent);

  // One frame of the fighter.
  void Advance(int moveCount) override;

  void WalkForward() override;
  void DashForward() override;
  void WalkBack() override;
  void DashBack() override;
  void JumpStep() override;
  void LegPose1() override;
  void LegPose2() override;
  void LegPose3() override;
  // Defined with the attack tables.
  void AttackNeutral() override;
  void AttackUp() override;
  void AttackDown() override;
  void AttackAir() override;
  void AttackKnife() override;
  void ResetPose() override;

  InputStates FStates;

 protected:
  bool JumpActive() const override;
};

// Ends player 1's attack and makes player 2 hittable again.
void EndAttack(TMine* mine);

}  // namespace varnel
