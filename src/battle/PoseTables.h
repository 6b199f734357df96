#pragma once

namespace varnel {

// Where a part goes and which pose of its strip it shows. The pose number is
// player 1's; player 2's code turns it into FrameCount - 1 - pose.
struct PartPose {
  double x = 0, y = 0;
  int pose = 0;
};

// The standing pose of one fighter, part by part. The head's pattern depends
// on the hurt timer and the torso keeps pattern 0, so neither has a pose.
struct StandingPose {
  PartPose weapon, knife, body, head, lHand, rHand, lLeg, rLeg;
};

// The two legs in one phase of the walk cycle.
struct LegPose {
  PartPose lLeg, rLeg;
};

// Tables of both fighters: index 0 player 1, index 1 player 2.
extern const StandingPose kStandingPoses[2];
extern const LegPose kLegPoses[2][3];

// The ground line and the walk, dash and jump constants.
inline constexpr double kGroundY = 297;
inline constexpr double kWalkSpeed = 0.2;
inline constexpr double kDashForwardSpeed = 0.35;
inline constexpr double kDashBackSpeed = 0.3;
inline constexpr int kDashWindow = 15;
inline constexpr int kWalkCycle = 30;
inline constexpr int kJumpClock = 120;
inline constexpr double kJumpSinkHeld = 0.15;
inline constexpr double kJumpSinkFloor = 7.0;
inline constexpr float kSecondJumpSink = 9.0f;
// Picture items of the body lists.
inline constexpr int kBodyItem = 0, kFaceItem = 1, kLHandItem = 2, kRHandItem = 3, kRLegItem = 4,
                     kLLegItem = 5, kSwordItem = 6, kLoseItem = 7, kAsHandItem = 8;

}  // namespace varnel
