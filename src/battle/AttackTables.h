#pragma once

#include <cstdint>
#include <span>

namespace varnel {

// Where one part goes in one phase of an attack, and which pose of its strip
// it shows (player 1's number; player 2's code turns pose k into
// FrameCount - 1 - k). A pose that is not `set` leaves the standing pose.
struct AttackPose {
  bool set = false;
  double x = 0, y = 0;
  int pose = 0;
};

// The weapon and arms for the frames first..last of an attack, and the
// effect's pattern from then on (-1 leaves it). Effect patterns are plain
// pattern numbers of the player's own effect list.
struct AttackPhase {
  int first = 0, last = 0;
  AttackPose weapon, rHand, lHand;
  int effectPattern = -1;
};

// Index of a fighter in the tables below.
inline constexpr int kPlayer1 = 0, kPlayer2 = 1;

// The timeline of a ground attack (neutral, up, down): the effect is made in
// createFrame and killed in killFrame; the attack ends in
// endBase + endPerSize × FSize.
struct GroundAttack {
  int createFrame, killFrame;
  int endBase, endPerSize;
  uint8_t effectKind[2];
  std::span<const AttackPhase> phases[2];

  int EndFrame(int size) const { return endBase + endPerSize * size; }
};

extern const GroundAttack kNeutralAttack, kUpAttack, kDownAttack;

// The downward attack of a magic weapon fires its shot in this frame.
inline constexpr int kMagicShotFrame = 36;

// The air attack: the jump arc carries the fighter until diveFrame, where
// the count stops and the fighter drops diveSpeed pixels a frame with the
// weapon held low until it lands; then the count goes on.
struct AirAttack {
  int createFrame, diveFrame, killFrame;
  int endBase, endPerSize;
  double diveSpeed;
  uint8_t effectKind[2];
  AttackPose diveWeapon[2];
  std::span<const AttackPhase> phases[2];

  int EndFrame(int size) const { return endBase + endPerSize * size; }
};

extern const AirAttack kAirAttack;

// The knife's stab: the knife hand moves forward to stabX for frames
// stabFirst..stabLast; Y and pattern stay.
struct KnifeAttack {
  int createFrame, stabFirst, stabLast, killFrame;
  int endBase, endPerSize;
  uint8_t effectKind[2];
  double stabX[2];

  int EndFrame(int size) const { return endBase + endPerSize * size; }
};

extern const KnifeAttack kKnifeAttack;

}  // namespace varnel
