#pragma once

// A bout for the combat tests: a RuleBout (the battle core's bout, no form)
// plus the catalogue's weapons and hit boxes laid over chosen parts.
#include <string>
#include <vector>

#include "support/RuleBout.h"
#include "battle/AttackEffects.h"

namespace varnel::testing {

// Catalogue rows by name, as the loadout screen fills them.
inline TWeapon Durandal() {
  return MakeWeapon("デュランダル", wcSword, 3, 3);
}
inline TWeapon Dagger() {
  return MakeWeapon("アサシンダガー", wcKnife, 5, 1);
}
inline TWeapon Magic(int index) {
  static const char* names[] = {"エクスカリバー", "ガルム", "レヴァンティン"};
  static const uint8_t power[] = {3, 2, 4}, size[] = {4, 3, 5};
  TWeapon w = MakeWeapon(names[index], wcMagic, power[index], size[index]);
  w.Index = static_cast<int8_t>(index);
  return w;
}

struct CombatFixture : RuleBout {
  // The smallest rectangle holding both.
  static Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
  }

  // A slash of `kind` under `owner` whose hit box is moved to cover the
  // screen rectangle `world` (the slash itself stays where the kind puts it).
  EffectState* BoxOver(TPlayer* owner, uint8_t kind, const Rect& world) {
    EffectState* effect = CreateAttackEffect(State(), owner->Side, kind);
    effect->BoxX = world.left - EffectWorldX(*owner);
    effect->BoxY = world.top - EffectWorldY(*owner);
    effect->BoxWidth = static_cast<int16_t>(world.Width());
    effect->BoxHeight = static_cast<int16_t>(world.Height());
    return effect;
  }

  // The screen box of a fighter's slash and of its hit box.
  static Rect EffectRect(const TPlayer& f) {
    const SpriteBox b = EffectBox(f);
    return Rect{b.left, b.top, b.right, b.bottom};
  }
  static Rect HitBoxRect(const TPlayer& f) {
    const SpriteBox b = HitBox(f);
    return Rect{b.left, b.top, b.right, b.bottom};
  }

  // Slashes, hit boxes and shots in the bout.
  int Effects() {
    return (State().Fighters[0].Effect.Life != kGone) + (State().Fighters[1].Effect.Life != kGone);
  }
  int HitBoxes() {
    int n = 0;
    for (const TPlayer& f : State().Fighters) n += f.Effect.Life != kGone && f.Effect.BoxLife != kGone;
    return n;
  }
  int Shots() { return State().ShotCount; }
};

}  // namespace varnel::testing
