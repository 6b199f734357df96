// CreateAttackEffect: the slash of one attack kind under the attacker, with
// its hit box and its damage (the attacker's FPower times the kind's factor).
#include <array>
#include <cassert>

#include "battle/AttackEffects.h"
#include "battle/BattleRules.h"

namespace varnel {

namespace {

// The big slashes hit only with the 85-pixel band at their far end.
constexpr EffectKind Band(bool mirrored, int item, int firstPattern, double x, double y, double boxX,
                          int factor) {
  return {true, mirrored, item, firstPattern, x, y, false, boxX, 85, 168, factor};
}
constexpr EffectKind Whole(bool mirrored, int item, double x, double y, int factor) {
  return {true, mirrored, item, 0, x, y, true, 0, 0, 0, factor};
}

constexpr std::array<EffectKind, 12> kKinds = {{
    Band(true, 2, 0, -133, -20, 0, 7),    // 0: player 2, neutral (ND)
    Band(false, 2, 1, -28, -20, 86, 7),   // 1: player 1, neutral (ND)
    Whole(false, 1, -45, -70, 5),         // 2: player 1, up (NU)
    Whole(true, 1, -133, -70, 5),         // 3: player 2, up
    Band(false, 0, 1, -28, -20, 86, 10),  // 4: player 1, down (NS)
    Band(true, 0, 0, -133, -20, 0, 10),   // 5: player 2, down
    Whole(false, 3, 8, 140, 15),          // 6: player 1, air (JS)
    Whole(true, 3, -60, 140, 15),         // 7: player 2, air
    {},                                   // 8: unused
    {},                                   // 9: unused
    Whole(false, 5, 55, 35, 15),          // 10: player 1, knife (AS)
    Whole(true, 5, -79, 35, 15),          // 11: player 2, knife
}};

constexpr EffectKind kNoKind{};

}  // namespace

const EffectKind& EffectKindOf(uint8_t kind) {
  return kind < kKinds.size() ? kKinds[kind] : kNoKind;
}

// The tables never make a slash while the last one is live (each attack
// kills its slash before it ends); were one made, it would take the slot.
EffectState* CreateAttackEffect(BattleState& s, int side, uint8_t kind) {
  const EffectKind& k = EffectKindOf(kind);
  assert(k.exists && "attack effect kind outside the table");
  if (!k.exists) return nullptr;
  TPlayer& attacker = s.Fighters[side];
  EffectState& e = attacker.Effect;
  e = EffectState{};
  const PictureSize& picture = s.Art[k.mirrored ? 1 : 0].effect[k.item];
  e.Life = kLive;
  e.BoxLife = kLive;
  e.Kind = kind;
  e.FramePos = static_cast<int8_t>(k.firstPattern);
  e.X = k.x;
  e.Y = k.y;
  e.FDamage = attacker.FPower * k.damageFactor;
  e.Width = picture.width;
  e.Height = picture.height;
  if (k.wholeBox) {
    e.BoxWidth = e.Width;
    e.BoxHeight = e.Height;
  } else {
    e.BoxX = k.boxX;
    e.BoxWidth = static_cast<int16_t>(k.boxWidth);
    e.BoxHeight = static_cast<int16_t>(k.boxHeight);
  }
  return &e;
}

}  // namespace varnel
