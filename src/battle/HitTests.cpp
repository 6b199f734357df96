// The hit tests of the bout: a slash's hit box looking for the opponent's
// torso or head, and a magic shot looking for any part of its victim.
//
// How the sprite tree tests a sprite (the checker) against the others: it
// visits every sprite below the root depth first in creation order (the
// fighters, then the shots; in a fighter its parts, then its slash and that
// slash's box). A sprite that is not collidable is skipped with everything
// below it; every other sprite but the checker itself whose box overlaps the
// checker's is handed to the checker, which may react. Once the checker has
// reacted with a hit, the descent into further children stops, though the
// siblings of levels already entered are still tested. A checker that is
// dying or not collidable tests nothing.
//
// Only two reactions exist, and each ends the checker's interest at once:
// the box reacts to the first overlapping torso or head of the opponent
// that is collidable (and that hit makes both non-collidable and kills the
// box), a shot to the first overlapping collidable part of its victim (and
// that hit kills the shot). Every other visited sprite is ignored. So a pass
// of the tree comes down to the first overlapping target in creation order,
// which is what the code below finds.
#include "battle/BattleRules.h"
#include "battle/FighterSide.h"
#include "battle/SpriteBox.h"

namespace varnel {

namespace {

constexpr int kHurtFrames = 40;
constexpr int kMagicDamage = 20;
constexpr int kShotItem = 4;
constexpr int kScreenHeight = 480;
constexpr int kShotLift = 50;
constexpr double kMagicShotSpeed = 5;

}  // namespace

void HitBoxStep(BattleState& s, int side, StepEvents& events) {
  const TPlayer& attacker = s.Fighters[side];
  if (attacker.Effect.Life == kGone || attacker.Effect.BoxLife != kLive) return;
  const SpriteBox box = HitBox(attacker);
  const TPlayer& victim = s.Fighters[1 - side];
  for (PartIndex i : {kBodyPart, kHeadPart}) {
    const PartState& part = victim.Parts[i];
    if (part.Collidable && PartBox(victim, part).Overlaps(box)) {
      MeleeHit(s, 1 - side, events);
      return;
    }
  }
}

// Hit points are not clamped: a lethal blow leaves them negative.
void MeleeHit(BattleState& s, int victimSide, StepEvents& events) {
  TPlayer& victim = s.Fighters[victimSide];
  EffectState& effect = s.Fighters[1 - victimSide].Effect;
  victim.FHitPoints -= effect.FDamage;
  events.Cue(BattleCue::Hit);
  effect.BoxLife = kDying;
  // The legs stay collidable, so magic shots still land during the immunity.
  victim.FBodySprite().Collidable = false;
  victim.FHeadSprite().Collidable = false;
  victim.FHurtTimer = kHurtFrames;
  if (victim.FHitPoints <= 0) victim.FFallen = true;
}

// The shot: the caster's own effect list's item 4, the pattern of the
// caster's magic weapon, at a fixed height just above the bottom of the
// screen, starting at the weapon part's front edge; while it flies the
// caster cannot fire again.
void FireShot(BattleState& s, int side) {
  if (s.ShotCount >= BattleState::kMaxShots) return;
  TPlayer& caster = s.Fighters[side];
  ShotState& shot = s.Shots[s.ShotCount++];
  shot = ShotState{};
  const PictureSize& picture = s.Art[side].effect[kShotItem];
  shot.Life = kLive;
  shot.Caster = static_cast<uint8_t>(side);
  shot.Width = picture.width;
  shot.Height = picture.height;
  shot.FramePos = caster.FWeapon.Index;
  shot.Y = kScreenHeight - shot.Height - kShotLift;
  caster.FMagicReady = false;
  const PartState& weapon = caster.FWeaponSprite();
  const double weaponX = PartWorldX(caster, weapon);
  shot.X = kSides[side].facing > 0 ? weaponX + weapon.Width - shot.Width : weaponX;
}

// Gone once it has left the screen on the far side; then it tests nothing.
void ShotStep(BattleState& s, int index, StepEvents& events) {
  ShotState& shot = s.Shots[index];
  TPlayer& caster = s.Fighters[shot.Caster];
  if (kSides[shot.Caster].facing > 0) {
    shot.X = shot.X + kMagicShotSpeed;
    if (0.0 + shot.X > 640) {
      shot.Life = kDying;
      caster.FMagicReady = true;
    }
  } else {
    shot.X = shot.X - kMagicShotSpeed;
    if (0.0 + shot.X + shot.Width < 0) {
      shot.Life = kDying;
      caster.FMagicReady = true;
    }
  }
  if (shot.Life != kLive || !shot.Collidable) return;
  const SpriteBox box = ShotBox(shot);
  const TPlayer& victim = s.Fighters[1 - shot.Caster];
  for (const PartState& part : victim.Parts) {
    if (part.Collidable && PartBox(victim, part).Overlaps(box)) {
      MagicHit(s, index, events);
      return;
    }
  }
}

// No immunity and no hurt face: a shot only costs hit points.
void MagicHit(BattleState& s, int index, StepEvents& events) {
  ShotState& shot = s.Shots[index];
  if (shot.Life != kLive || !shot.Collidable) return;
  shot.Life = kDying;
  events.Cue(BattleCue::MagicHit);
  s.Fighters[shot.Caster].FMagicReady = true;
  shot.Collidable = false;
  TPlayer& victim = s.Fighters[1 - shot.Caster];
  victim.FHitPoints -= kMagicDamage;
  if (victim.FHitPoints <= 0) victim.FFallen = true;
}

}  // namespace varnel
