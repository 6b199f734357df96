#pragma once

#include <cstdint>
#include <type_traits>

#include "battle/BattleArt.h"

// The bout's whole state is plain data: copying it saves the bout, copying it
// back restores it, and its bytes are its identity (the hash reads them). So
// no struct here may have padding the compiler fills in: every gap is an
// explicit zeroed field, and the compiler refuses any other.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wpadded"

namespace varnel {

// Whether a sprite of the bout exists, and whether it has been killed in this
// step: a killed sprite still moves and is still in the tree until the step
// ends, when it is removed.
enum : uint8_t { kGone = 0, kLive = 1, kDying = 2 };

// A weapon as the fighter carries it: which catalogue row it was chosen as
// (category and index) and the record's own ratings.
struct BattleWeapon {
  int8_t Index = 0;
  uint8_t Category = 0;
  uint8_t Power = 0;
  uint8_t Size = 0;
};

// One body part of a fighter, placed relative to the fighter's anchor. It
// shows pattern FramePos of item Item of its fighter's body list.
struct PartState {
  double X = 0, Y = 0;
  int16_t Width = 0, Height = 0;
  int8_t Item = 0;
  int8_t FramePos = 0;
  bool Visible = true;
  bool Collidable = false;
};

// The slash of a melee attack, placed relative to its fighter, and its hit
// box, placed relative to the slash. The box may be gone while the slash
// still shows.
struct EffectState {
  double X = 0, Y = 0;
  double BoxX = 0, BoxY = 0;
  int32_t FDamage = 0;
  int16_t Width = 0, Height = 0;
  int16_t BoxWidth = 0, BoxHeight = 0;
  int8_t FramePos = 0;
  uint8_t Kind = 0;
  uint8_t Life = kGone;
  uint8_t BoxLife = kGone;
};

// Indices of a fighter's parts, in the order they are made (which is the
// order hit tests visit them; drawing goes the other way round).
enum PartIndex : uint8_t { kLHand, kBodyPart, kHeadPart, kWeaponPart, kRHand, kLLeg, kRLeg, kPartCount };

// A fighter's hit points at the start of a bout (and after a refill).
inline constexpr int32_t kFullHitPoints = 1000;

// A fighter: an anchor on the ground line, its seven parts, its attack's
// slash, and the fields its rules keep. Player 1 and player 2 differ only by
// Side (see FighterSide).
struct TPlayer {
  double X = 0, Y = 0;
  PartState Parts[kPartCount];
  EffectState Effect;
  int32_t FAttackFrame = 0;
  int32_t FJumpTimer = 0;
  int32_t FHitPoints = kFullHitPoints;
  int32_t FHurtTimer = 0;
  float FJumpSink = 0;
  uint8_t Side = 0;
  uint8_t FJumpState = 0;
  int8_t FDashTimer = 0;
  bool FWasForward = false;
  bool FWasBack = false;
  bool FJumpReleased = false;
  uint8_t FSpecial = 0;
  uint8_t FAttackKind = 0;
  uint8_t FWalkFrame = 0;
  bool FForward = false;
  bool FBack = false;
  bool FFallen = false;
  bool FMagicReady = true;
  uint8_t FPower = 0;
  uint8_t FSize = 0;
  uint8_t Unused = 0;
  BattleWeapon FWeapon;

  // The live slash of the current attack, or null: a slash killed in this
  // step is no longer the attack's, though it shows until the step ends.
  EffectState* FAttackEffect() { return Effect.Life == kLive ? &Effect : nullptr; }
  const EffectState* FAttackEffect() const { return Effect.Life == kLive ? &Effect : nullptr; }
  PartState& FBodySprite() { return Parts[kBodyPart]; }
  PartState& FHeadSprite() { return Parts[kHeadPart]; }
  PartState& FWeaponSprite() { return Parts[kWeaponPart]; }
  PartState& FLHandSprite() { return Parts[kLHand]; }
  PartState& FRHandSprite() { return Parts[kRHand]; }
  PartState& FLLegSprite() { return Parts[kLLeg]; }
  PartState& FRLegSprite() { return Parts[kRLeg]; }
  const PartState& FBodySprite() const { return Parts[kBodyPart]; }
  const PartState& FWeaponSprite() const { return Parts[kWeaponPart]; }
};

// A magic shot: a sprite of its own under the root, flying away from its
// caster at leg height.
struct ShotState {
  double X = 0, Y = 0;
  int16_t Width = 0, Height = 0;
  int8_t FramePos = 0;
  uint8_t Caster = 0;
  bool Collidable = true;
  uint8_t Life = kGone;
};

// The whole bout. Shots are kept in the order they were fired, which is the
// order they move in; a fighter can have one in flight at a time, and a
// killed one leaves at the end of its step, so two slots would do.
struct BattleState {
  static constexpr int kMaxShots = 4;

  TPlayer Fighters[2];
  ShotState Shots[kMaxShots];
  SideArt Art[2];
  uint32_t Tick = 0;
  uint8_t ShotCount = 0;
  bool BoutOver = false;
  uint8_t Unused[6] = {};
};

static_assert(std::is_trivially_copyable_v<BattleState>);

}  // namespace varnel

#pragma GCC diagnostic pop
