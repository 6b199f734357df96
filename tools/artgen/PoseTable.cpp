/*
 * Holds, as data, where the body parts, the weapon and the effect of each fighter lie in each
 * pose. Standing gives a player's base pose; ForPlayer starts each further pose from it and
 * overrides what moves, and AddAttacks and AddRows do the same for the attack tables. Offsets
 * count from the fighter's anchor, and each player has separate numbers rather than a computed
 * mirror image. The order of the list is also the order of the cells on the pose sheet.
 */
#include "PoseTable.h"

namespace varnel::artgen {
namespace {

// EffectList items of the slashes and the shot.
constexpr int kNS = 0, kNU = 1, kND = 2, kJS = 3, kAS = 5;

// Makes a visible part. To hide one, clear its visible flag afterwards, as the fallen pose does.
PartPose P(int pose, int x, int y) {
  return PartPose{true, pose, x, y};
}

Pose Named(Pose p, const std::string& name, int frames) {
  p.name = name;
  p.frames = frames;
  return p;
}

// The item is an index into EffectList, which PoseSheet::DrawPose compares with Picture::index.
EffectPose Fx(int item, int pose, int x, int y) {
  return EffectPose{true, item, pose, x, y};
}

// The parts that a row of an attack table sets; the rest keep the standing pose.
struct Row {
  const char* name;
  int frames;
  PartPose weapon;
  // While this is false the hand keeps its standing place, whatever right holds. Rows are filled
  // in by position, so one that adds an effect but moves no hand has to pass false, {} twice
  // before it.
  bool setRight = false;
  PartPose right{};
  bool setLeft = false;
  PartPose left{};
  EffectPose effect{};
};

void AddRows(std::vector<Pose>& out, int player, const Row* rows, int count, bool oneHanded = false) {
  for (int i = 0; i < count; ++i) {
    const Row& r = rows[i];
    // Each row starts again from the standing pose, so nothing carries over from the row before.
    // Legs, body and head therefore stay as they stand in each attack.
    Pose p = Named(PoseTable::Standing(player), r.name, r.frames);
    p.weapon = r.weapon;
    if (r.setRight) p.rightHand = r.right;
    if (r.setLeft) p.leftHand = r.left;
    // There is no flag for this one: a row that names no effect gets a default EffectPose.
    p.effect = r.effect;
    // Only the upward attack passes oneHanded. Its rows move the right hand and leave the left in
    // its standing place.
    p.leftGrips = !oneHanded;
    out.push_back(p);
  }
}

// The player's own numbers of each attack, from the attack tables.
void AddAttacks(std::vector<Pose>& out, int player) {
  const bool one = player == 1;
  // The neutral slash: ND, first shown as pose 1, then pose 0.
  const EffectPose nd1 = one ? Fx(kND, 1, -28, -20) : Fx(kND, 1, -133, -20);
  const EffectPose nd0 = one ? Fx(kND, 0, -28, -20) : Fx(kND, 0, -133, -20);
  const Row neutral1[] = {
      {"neutral 1-13", 13, P(1, 20, 70)},
      {"neutral 15-22", 8, P(4, 51, 10), true, P(2, -5, 23), true, P(2, -5, 27), nd1},
      {"neutral 23-30", 8, P(3, 48, 15), true, P(2, -5, 23), true, P(2, -5, 28), nd0},
      {"neutral 31-38", 8, P(2, -35, 0), true, P(1, -5, 20), true, P(1, -5, 30), nd0},
      {"neutral 39-40", 2, P(4, 51, 10), true, P(2, -5, 23), true, P(2, -5, 27), nd0},
  };
  // This is not a mirrored copy of neutral1. Its last row uses weapon pose 3 and sets the right
  // hand alone, where player 1 has weapon pose 4 and sets both hands, so a change to one table
  // does not carry over to the other.
  const Row neutral2[] = {
      {"neutral 1-13", 13, P(1, -100, 70)},
      {"neutral 15-22", 8, P(4, -120, 8), true, P(2, -70, 23), true, P(2, -70, 27), nd1},
      {"neutral 23-30", 8, P(3, -128, 15), true, P(2, -70, 23), true, P(2, -70, 28), nd0},
      {"neutral 31-38", 8, P(2, -45, 0), true, P(1, -70, 20), true, P(1, -70, 30), nd0},
      {"neutral 39-40", 2, P(3, -103, 52), true, P(0, -70, 19), false, {}, nd0},
  };
  // AddRows sees a pointer without a length, so the count must match the rows of both tables.
  AddRows(out, player, one ? neutral1 : neutral2, 5);

  const EffectPose nu = one ? Fx(kNU, 0, -45, -70) : Fx(kNU, 0, -133, -70);
  const Row up1[] = {
      {"up 1-10", 10, P(2, -65, -20), true, P(3, -5, 3)},
      {"up 11-14", 4, P(5, 8, -80), true, P(4, 0, -11)},
      {"up 15-19", 5, P(0, 33, -80), true, P(4, -5, -10), false, {}, nu},
      {"up 20-29", 10, P(3, 55, -18), true, P(5, 0, 10), false, {}, nu},
  };
  const Row up2[] = {
      {"up 1-10", 10, P(2, -15, -20), true, P(3, -75, 3)},
      {"up 11-14", 4, P(5, -82, -80), true, P(4, -70, -11)},
      {"up 15-19", 5, P(0, -110, -80), true, P(4, -70, -10), false, {}, nu},
      {"up 20-29", 10, P(3, -125, -18), true, P(5, -70, 10), false, {}, nu},
  };
  AddRows(out, player, one ? up1 : up2, 4, true);

  // As in the neutral attack, pose 1 of the slash comes first: 7 frames here, then pose 0 for the
  // remaining 8 + 17 + 2 = 27.
  const EffectPose ns1 = one ? Fx(kNS, 1, -28, -20) : Fx(kNS, 1, -133, -20);
  const EffectPose ns0 = one ? Fx(kNS, 0, -28, -20) : Fx(kNS, 0, -133, -20);
  const Row down1[] = {
      {"down 1-20", 20, P(2, -35, 0), true, P(1, -5, 20), true, P(1, -5, 30)},
      {"down 21-27", 7, P(3, 48, 15), true, P(2, -5, 23), true, P(2, -5, 28), ns1},
      {"down 28-35", 8, P(4, 51, 10), true, P(2, -5, 23), true, P(2, -5, 27), ns0},
      {"down 36-52", 17, P(1, 20, 70), false, {}, false, {}, ns0},
      {"down 53-54", 2, P(3, 28, 52), true, P(0, -5, 19), false, {}, ns0},
  };
  const Row down2[] = {
      {"down 1-20", 20, P(2, -45, 0), true, P(1, -70, 20), true, P(1, -70, 30)},
      {"down 21-27", 7, P(3, -128, 15), true, P(2, -70, 23), true, P(2, -70, 28), ns1},
      {"down 28-35", 8, P(4, -120, 8), true, P(2, -70, 23), true, P(2, -70, 27), ns0},
      {"down 36-52", 17, P(1, -100, 70), false, {}, false, {}, ns0},
      {"down 53-54", 2, P(3, -103, 52), true, P(0, -70, 19), false, {}, ns0},
  };
  AddRows(out, player, one ? down1 : down2, 5);

  // The air attack: two poses in the jump, the dive, then the landing.
  const EffectPose js = one ? Fx(kJS, 0, 8, 140) : Fx(kJS, 0, -60, 140);
  const Row air1[] = {
      {"air 1-3", 3, P(3, 20, 55)},
      {"air 4-8", 5, P(1, 20, 70)},
      {"air dive 9-30", 20, P(6, 13, 75), false, {}, false, {}, js},
      {"air 32-34", 3, P(4, 28, 35)},
      {"air 35-37", 3, P(3, 28, 53)},
  };
  const Row air2[] = {
      {"air 1-3", 3, P(3, -100, 50)},
      {"air 4-8", 5, P(1, -105, 80)},
      {"air dive 9-30", 20, P(6, -95, 75), false, {}, false, {}, js},
      {"air 32-34", 3, P(4, -103, 35)},
      {"air 35-37", 3, P(3, -103, 53)},
  };
  // A Row has no lift, so the height is added once the rows are in the list, and first marks where
  // they begin. It is an index because push_back may move the elements. The lift goes 70, 60, 30,
  // and the two landing rows keep the default.
  size_t first = out.size();
  AddRows(out, player, one ? air1 : air2, 5);
  out[first].lift = 70;
  out[first + 1].lift = 60;
  out[first + 2].lift = 30;
}

}  // namespace

Pose PoseTable::Standing(int player, bool knife) {
  Pose p;
  p.player = player;
  p.name = knife ? "knife stance" : "standing";
  p.knife = knife;
  if (player == 1) {
    p.weapon = knife ? P(0, -10, 45) : P(0, 28, 10);
    p.body = P(0, -11, 22);
    p.head = P(0, -18, -25);
    p.leftHand = P(0, -5, 30);
    p.rightHand = P(0, -5, 16);
    p.leftLeg = P(0, -28, 85);
    p.rightLeg = P(0, 5, 85);
  } else {
    p.weapon = knife ? P(0, -55, 45) : P(0, -103, 10);
    p.body = P(0, -12, 22);
    p.head = P(0, -19, -25);
    p.leftHand = P(0, -70, 30);
    p.rightHand = P(0, -70, 16);
    p.leftLeg = P(0, -15, 85);
    p.rightLeg = P(0, -50, 85);
  }
  // With the knife, DrawPose uses the AsHand picture as the weapon, and the two separate hands are
  // hidden. Their offsets stay filled in.
  if (knife) p.leftHand.visible = p.rightHand.visible = false;
  return p;
}

// Both players get the same 28 poses in the same order: 1 standing, 3 walking, 1 jump, 19 attack,
// 2 knife, 1 hurt and 1 fallen. PoseSheet::Write sizes its rows from player 1's list, so the two
// lists should stay equally long.
std::vector<Pose> PoseTable::ForPlayer(int player) {
  const bool one = player == 1;
  std::vector<Pose> out;
  out.push_back(Standing(player));

  // The walk cycle's three leg poses.
  struct Walk {
    const char* name;
    PartPose left, right;
  };
  const Walk walk1[] = {{"walk 1", P(0, -30, 83), P(2, 0, 85)},
                        {"walk 2", P(2, -35, 82), P(1, 5, 85)},
                        {"walk 3", P(1, -18, 82), P(1, 3, 85)}};
  const Walk walk2[] = {{"walk 1", P(0, -15, 85), P(2, -50, 85)},
                        {"walk 2", P(2, -7, 85), P(1, -50, 85)},
                        {"walk 3", P(1, -25, 82), P(1, -50, 85)}};
  // Both tables must have the same number of entries. With different lengths the conditional would
  // yield a pointer, which a range loop cannot walk.
  for (const Walk& w : one ? walk1 : walk2) {
    Pose p = Named(Standing(player), w.name, 10);
    p.leftLeg = w.left;
    p.rightLeg = w.right;
    out.push_back(p);
  }

  Pose jump = Named(Standing(player), "jump", 1);
  // Lift alone makes the jump: the parts keep their standing places and the whole figure rises 84
  // pixels.
  jump.lift = 84;
  out.push_back(jump);

  AddAttacks(out, player);

  out.push_back(Named(Standing(player, true), "knife stance", 1));
  Pose stab = Named(Standing(player, true), "knife stab 11-30", 20);
  // The stab moves the weapon 15 pixels forward: from -10 to 5 for player 1 and from -55 to -70
  // for player 2, who faces the other way.
  stab.weapon.x = one ? 5 : -70;
  stab.effect = one ? Fx(kAS, 0, 55, 35) : Fx(kAS, 0, -79, 35);
  out.push_back(stab);

  Pose hurt = Named(Standing(player), "hurt", 1);
  hurt.hurt = true;
  out.push_back(hurt);

  // Fallen: only the torso shows, with the Lose picture; player 1's moves
  // left by its width, player 2's stays.
  Pose fallen = Named(Standing(player), "fallen", 1);
  fallen.fallen = true;
  // Player 1's torso goes from -11 to -112, 101 pixels to the left, and keeps its height of 22.
  fallen.body.x = one ? -112 : -12;
  // The body has to stay visible, because DrawPose shows the Lose picture in its place.
  fallen.weapon.visible = fallen.head.visible = false;
  fallen.leftHand.visible = fallen.rightHand.visible = false;
  fallen.leftLeg.visible = fallen.rightLeg.visible = false;
  out.push_back(fallen);
  return out;
}

std::vector<Pose> PoseTable::All() {
  std::vector<Pose> all = ForPlayer(1);
  // Player 1's poses come first, and the temporary list for player 2 lives until the loop ends.
  for (Pose& p : ForPlayer(2)) all.push_back(p);
  return all;
}

}  // namespace varnel::artgen
