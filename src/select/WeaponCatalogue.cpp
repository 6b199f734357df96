/*
 * Holds the fixed weapon table and answers lookups in it: category and index lead from a player's
 * choice to a row, and a record's name leads back to the row whose text is shown.
 */
#include "select/WeaponCatalogue.h"

#include <array>

#include "app/MainForm.h"

namespace varnel {
namespace {

// Names must stay distinct, as ShownName takes the first row that matches.
constexpr std::array<WeaponRow, 8> kCatalogue = {{
    {wcSword, 0, "デュランダル", 3, 3, 0, TextKey::WeaponDurandal},
    {wcSword, 1, "ツヴァイハンダー", 4, 4, 4, TextKey::WeaponZweihander},
    {wcSword, 2, "天叢雲剣", 2, 2, 5, TextKey::WeaponAmenoMurakumo},
    {wcSword, 3, "フリューゲル", 2, 3, 6, TextKey::WeaponFlugel},
    {wcMagic, 0, "エクスカリバー", 3, 4, 1, TextKey::WeaponExcalibur},
    {wcMagic, 1, "ガルム", 2, 3, 2, TextKey::WeaponGarm},
    {wcMagic, 2, "レヴァンティン", 4, 5, 3, TextKey::WeaponLaevateinn},
    {wcKnife, 0, "アサシンダガー", 5, 1, 7, TextKey::WeaponAssassinDagger},
}};

}  // namespace

std::span<const WeaponRow> CatalogueRows() { return kCatalogue; }

void FillWeapon(bool forPlayer1, TWeapon& weapon) {
  TWeapon chosen = forPlayer1 ? MineWeapon : EnemyPlayer.Weapon;
  for (const WeaponRow& row : kCatalogue) {
    // The knife has one row whatever its index.
    if (row.category != chosen.Category || (row.category != wcKnife && row.index != chosen.Index)) continue;
    weapon.Name = row.name;
    weapon.Power = row.power;
    weapon.Size = row.size;
    // Without a main form there is no picture list to ask.
    weapon.Picture = Form1 ? Form1->WeaponList.Items(row.picture) : nullptr;
    break;
  }
  // The index is kept as chosen even for the knife: index 2 gets the values of the row with index
  // 0 but stays 2.
  weapon.Category = chosen.Category;
  weapon.Index = chosen.Index;
}

std::string ShownName(const TWeapon& weapon) {
  for (const WeaponRow& row : kCatalogue)
    if (weapon.Name == row.name) return Text(row.shown);
  return weapon.Name;
}

}  // namespace varnel
