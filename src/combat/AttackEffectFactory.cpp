#include "combat/AttackEffectFactory.h"

#include <array>
#include <cassert>

#include "app/MainForm.h"
#include "combat/TAtackEffect.h"
#include "combat/TCollision.h"
#include "fighters/TPlayer.h"

namespace varnel {

namespace {

// One kind of slash. Player 1's kinds draw from EffectList, player 2's from
// its mirror, whose side-by-side patterns run the other way round: that is
// why the first patterns differ for the same picture.
struct EffectKind {
  bool exists = false;
  bool mirrored = false;  // MirrorEffect instead of EffectList
  int item = 0;
  int firstPattern = 0;
  double x = 0, y = 0;   // from the fighter's anchor
  bool wholeBox = true;  // the box covers the whole picture
  double boxX = 0;       // otherwise a band of boxWidth × boxHeight at boxX
  int boxWidth = 0, boxHeight = 0;
  int damageFactor = 0;
};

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

}  // namespace

TAtackEffect* CreateAttackEffect(TPlayer* attacker, uint8_t kind) {
  const bool known = kind < kKinds.size() && kKinds[kind].exists;
  assert(known && "attack effect kind outside the table");
  if (!known) return nullptr;
  const EffectKind& k = kKinds[kind];

  auto* effect = new TAtackEffect(attacker);
  effect->FCollision = new TCollision(effect);
  effect->Image = (k.mirrored ? Form1->MirrorEffect : Form1->EffectList).Items(k.item);
  effect->FramePos = k.firstPattern;
  effect->X = k.x;
  effect->Y = k.y;
  effect->FDamage = attacker->FPower * k.damageFactor;
  if (effect->Image) {
    effect->Width = effect->Image->GetPatternWidth();
    effect->Height = effect->Image->GetPatternHeight();
  }
  TCollision* box = effect->FCollision;
  if (k.wholeBox) {
    box->Width = effect->Width;
    box->Height = effect->Height;
  } else {
    box->X = k.boxX;
    box->Width = k.boxWidth;
    box->Height = k.boxHeight;
  }
  return effect;
}

}  // namespace varnel
