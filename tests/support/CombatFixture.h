#pragma once

// A bout for the combat tests: BattleFixture plus the catalogue's weapons,
// the cues heard since the last look, and hit boxes laid over chosen parts.
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "combat/AttackEffectFactory.h"
#include "combat/TAtackEffect.h"
#include "combat/TCollision.h"
#include "fighters/TBodySprite.h"
#include "fighters/THeadSprite.h"
#include "fighters/TPartSprite.h"
#include "fighters/TWeaponSprite.h"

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

struct CombatFixture : BattleFixture {
  // Cue names started since the last call.
  std::vector<std::string> Cues() { return form->DXWaveList.TakePlayed(); }

  // The smallest rectangle holding both.
  static Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
  }

  // An effect of `kind` under `owner` whose hit box is moved to cover the
  // screen rectangle `world` (the effect itself stays where the kind puts it).
  TCollision* BoxOver(TPlayer* owner, uint8_t kind, const Rect& world) {
    TAtackEffect* effect = CreateAttackEffect(owner, kind);
    TCollision* box = effect->FCollision;
    box->X = world.left - effect->WorldX();
    box->Y = world.top - effect->WorldY();
    box->Width = world.Width();
    box->Height = world.Height();
    return box;
  }

  // Sprites of a class anywhere in the tree.
  template <class T>
  int CountOf(const TSprite* root = nullptr) {
    if (!root) root = form->DXSpriteEngine.get();
    int n = 0;
    for (int i = 0; i < root->Count(); ++i)
      n += (dynamic_cast<const T*>(root->Items(i)) ? 1 : 0) + CountOf<T>(root->Items(i));
    return n;
  }
};

}  // namespace varnel::testing
