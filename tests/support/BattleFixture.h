#pragma once

// A bout on the null backends, in-process: both fighters spawned from chosen
// weapon records, player 1 driven through the real keyboard path (key table →
// DXInput → the step's controls) and player 2 through a scripted pad, one
// tick at a time.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "NullPlatform.h"
#include "app/MainForm.h"
#include "battle/Battle.h"
#include "battle/BattleRules.h"
#include "battle/SpriteBox.h"
#include "screens/Battle.h"
#include "screens/WeaponCatalogue.h"

namespace varnel::testing {

// Windows virtual-key codes of player 1's keys.
enum Vk : int {
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkZ = 0x5A,
  kVkX = 0x58,
  kVkSpace = 0x20,
  kVkEscape = 0x1B
};

inline TWeapon MakeWeapon(const std::string& name, uint8_t category, uint8_t power, uint8_t size) {
  TWeapon w;
  w.Category = category;
  w.Name = name;
  w.Power = power;
  w.Size = size;
  // The special move as the catalogue's row of that name has it (a made-up
  // name: the knife's stab for a knife).
  w.Special = category == wcKnife ? 2 : 0;
  for (const WeaponRow& row : CatalogueRows())
    if (name == row.name) w.Special = row.special;
  return w;
}

// From the loadout into a versus bout of a magic weapon (player 1) against
// a sword (player 2), both rows of the catalogue, as the loadout would.
inline void EnterVersusMagicAgainstSword(TForm1& form, uint8_t magicIndex, uint8_t swordIndex) {
  PlayMode = pmVersus;
  MineWeapon.Category = wcMagic, MineWeapon.Index = magicIndex;
  FillWeapon(true, MineWeapon, &form.WeaponList);
  EnemyPlayer.Weapon.Category = wcSword, EnemyPlayer.Weapon.Index = swordIndex;
  FillWeapon(false, EnemyPlayer.Weapon, &form.WeaponList);
  form.ChengeWindowMode(smLoadout, smBattle);
}

struct BattleFixture : ::testing::Test {
  NullPlatform np;
  std::optional<dinput::Guid> pad;
  std::unique_ptr<TForm1> form;

  // Starts the game (with a pad when asked) and enters a bout with these
  // weapons, as the loadout screen would.
  void StartBout(const TWeapon& mine, const TWeapon& enemy, bool withPad = false,
                 uint8_t playMode = pmVersus) {
    CloseForm();
    if (withPad && !pad) pad = np.pad.AddPad("Pad");
    form = np.Start();
    form->ChengeWindowMode(smTitle, smLoadout);
    PlayMode = playMode;
    MineWeapon = mine;
    EnemyPlayer.Weapon = enemy;
    form->ChengeWindowMode(smLoadout, smBattle);
  }
  void StartBout(uint8_t mineSize = 3, uint8_t enemySize = 3, bool withPad = false) {
    StartBout(MakeWeapon("デュランダル", wcSword, 3, mineSize),
              MakeWeapon("デュランダル", wcSword, 3, enemySize), withPad);
  }

  // Closes the form the way the program does, so the current screen's
  // buttons and sprites are freed with it.
  void CloseForm() {
    if (!form) return;
    form->FormClose();
    form.reset();
  }
  ~BattleFixture() override { CloseForm(); }

  void Key(int vk, bool down) { np.p.keyboard.Set(0, vk, down); }
  void PadAxis(int axis, int32_t raw) { np.pad.PadState(*pad).axes[axis] = raw; }
  void PadButton(int button, bool down) { np.pad.PadState(*pad).buttons[button] = down ? 0x80 : 0; }
  // The bout's state, and a fighter's side in it.
  BattleState& State() { return form->Bout.State; }
  // The screen box of a fighter's part, as hit tests see it.
  static Rect BoxOf(const TPlayer& f, const PartState& part) {
    const SpriteBox b = PartBox(f, part);
    return Rect{b.left, b.top, b.right, b.bottom};
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) form->DXTimerTimer(0);
  }
};

}  // namespace varnel::testing
