#pragma once

#include "fighters/TPlayer.h"

namespace varnel {

// Player 2's fighter: starts on the right facing left, reads the first game
// pad of PadInput and draws from the mirrored MirrorList, so its arms, legs
// and weapon address pose k as FrameCount - 1 - k.
class TEnemy : public TPlayer {
 public:
  explicit TEnemy(TSprite* parent);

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

 protected:
  bool JumpActive() const override;
};

// Ends player 2's attack and makes player 1 hittable again.
void EndAttack(TEnemy* enemy);

}  // namespace varnel
