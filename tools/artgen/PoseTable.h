#pragma once

#include <string>
#include <vector>

namespace varnel::artgen {

// Where one body part is drawn in a pose: offset from the fighter's anchor
// and the pose number k of its strip. Pose numbers are player 1's; player 2
// shows the same pose from its mirrored strip as pattern count - 1 - k.
struct PartPose {
  bool visible = true;
  int pose = 0;
  int x = 0, y = 0;
};

// The attack effect of a pose: its EffectList item, pose number and offset.
struct EffectPose {
  bool shown = false;
  int item = 0;
  int pose = 0;
  int x = 0, y = 0;
};

// One pose the fighter step or an attack produces, for one player: every
// part placed as the fighter code places it. frames is how many frames of
// an attack show it, which weighs how much a good join there matters.
struct Pose {
  std::string name;
  int player = 1;
  int frames = 1;
  int lift = 0;  // anchor height above the ground line (jumps)
  bool knife = false;
  bool fallen = false;
  bool hurt = false;
  // Which hands hold the sword in this pose (the up attack swings one-handed).
  bool rightGrips = true, leftGrips = true;
  PartPose weapon, rightHand, leftHand, rightLeg, leftLeg, head, body;
  EffectPose effect;
};

// Every pose of both fighters, taken from the fighter and attack tables.
class PoseTable {
 public:
  static std::vector<Pose> All();
  static std::vector<Pose> ForPlayer(int player);
  // The standing pose, as ResetPose leaves it.
  static Pose Standing(int player, bool knife = false);
};

}  // namespace varnel::artgen
