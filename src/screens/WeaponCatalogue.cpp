#include "select/WeaponCatalogue.h"

#include "app/MainForm.h"

namespace varnel {

void FillWeapon(bool forPlayer1, TWeapon& weapon) {
  const TWeapon chosen = forPlayer1 ? MineWeapon : EnemyPlayer.Weapon;
  if (auto record = CatalogueRecord(chosen.Category, chosen.Index, Form1 ? &Form1->WeaponList : nullptr))
    weapon = *record;
  weapon.Category = chosen.Category;
  weapon.Index = chosen.Index;
}

}  // namespace varnel
