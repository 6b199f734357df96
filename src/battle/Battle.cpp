// The bout's step: one pass over the sprite tree, then the removal of what
// the pass killed.
//
// The tree's rules that decide the bout, as this step keeps them:
// - Creation order: player 1's fighter, player 2's, then the shots in the
//   order they were fired. Each fighter's parts come in the order of
//   PartIndex, then its slash, whose only child is its hit box.
// - A pass moves every sprite once, parents before children, siblings in
//   creation order. A sprite made during its parent's move moves in the same
//   pass (a slash made in its fighter's frame has its box tested at once);
//   one made under the root while the root's children move does not (a shot
//   fired in this step first flies in the next).
// - Parts have no step of their own: their fighter poses them.
// - A killed sprite still moves for the rest of the pass (a slash killed in
//   its fighter's frame still carries a box that tests), but a killed box or
//   shot tests nothing; all of them are removed once the pass is over.
// - Hit tests: see HitTests.cpp. Drawing order: see the battle view.
#include "battle/Battle.h"

#include "battle/BattleRules.h"
#include "battle/FighterSide.h"
#include "battle/PoseTables.h"

namespace varnel {

namespace {

PartState MakePart(const SideArt& art, int item) {
  PartState p;
  p.Item = static_cast<int8_t>(item);
  p.Width = art.body[item].width;
  p.Height = art.body[item].height;
  return p;
}

TPlayer MakeFighter(const BattleWeapon& weapon, uint8_t special, const SideArt& art, int side) {
  TPlayer f;
  f.Side = static_cast<uint8_t>(side);
  f.X = kSides[side].startX;
  f.Y = kGroundY;
  f.FWeapon = weapon;
  f.FPower = static_cast<uint8_t>(weapon.Power + 5);
  f.FSize = static_cast<uint8_t>(weapon.Size + 5);
  f.FSpecial = special;
  f.FMagicReady = true;
  f.FHitPoints = kFullHitPoints;
  // In creation order; the newest is drawn first, so the left arm ends up in
  // front and the right leg at the back.
  f.Parts[kLHand] = MakePart(art, kLHandItem);
  f.Parts[kBodyPart] = MakePart(art, kBodyItem);
  f.Parts[kHeadPart] = MakePart(art, kFaceItem);
  f.Parts[kWeaponPart] = MakePart(art, kSwordItem);
  f.Parts[kRHand] = MakePart(art, kRHandItem);
  f.Parts[kLLeg] = MakePart(art, kLLegItem);
  f.Parts[kRLeg] = MakePart(art, kRLegItem);
  // Torso, head and legs are what hit boxes and shots look for.
  for (PartIndex i : {kBodyPart, kHeadPart, kLLeg, kRLeg}) f.Parts[i].Collidable = true;
  if (f.FSpecial == 2) {
    f.Parts[kLHand].Visible = false;
    f.Parts[kRHand].Visible = false;
    f.Parts[kWeaponPart] = MakePart(art, kAsHandItem);
  }
  return f;
}

// Frees what the pass killed; the shots left keep their order.
void RemoveDead(BattleState& s) {
  for (TPlayer& f : s.Fighters) {
    if (f.Effect.Life == kDying) f.Effect = EffectState{};
    if (f.Effect.BoxLife == kDying) f.Effect.BoxLife = kGone;
  }
  int kept = 0;
  for (int i = 0; i < s.ShotCount; ++i)
    if (s.Shots[i].Life == kLive) s.Shots[kept++] = s.Shots[i];
  for (int i = kept; i < s.ShotCount; ++i) s.Shots[i] = ShotState{};
  s.ShotCount = static_cast<uint8_t>(kept);
}

}  // namespace

BattleState NewBout(const BattleDef& def) {
  BattleState s;
  for (int side = 0; side < 2; ++side) {
    s.Art[side] = def.art[side];
    const FighterDef& d = def.fighters[side];
    s.Fighters[side] =
        MakeFighter(BattleWeapon{d.index, d.category, d.power, d.size}, d.special, def.art[side], side);
  }
  return s;
}

BattleState NewRound(const BattleState& previous) {
  BattleState s;
  for (int side = 0; side < 2; ++side) {
    s.Art[side] = previous.Art[side];
    const TPlayer& was = previous.Fighters[side];
    s.Fighters[side] = MakeFighter(was.FWeapon, was.FSpecial, previous.Art[side], side);
  }
  return s;
}

StepEvents Step(BattleState& s, const TickInput& input) {
  StepEvents events;
  const int shotsBefore = s.ShotCount;
  for (int side = 0; side < 2; ++side) {
    FighterStep(s, side, input.player[side], events);
    HitBoxStep(s, side, events);
  }
  for (int i = 0; i < shotsBefore; ++i) ShotStep(s, i, events);
  RemoveDead(s);
  ++s.Tick;
  return events;
}

int SpriteCount(const BattleState& s) {
  int n = s.ShotCount;
  for (const TPlayer& f : s.Fighters) {
    n += 1 + kPartCount;
    if (f.Effect.Life != kGone) n += 1 + (f.Effect.BoxLife != kGone ? 1 : 0);
  }
  return n;
}

}  // namespace varnel
