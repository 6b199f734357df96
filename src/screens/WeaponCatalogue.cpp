/*
 * Fills a weapon record from the catalogue for one player's current choice.
 */
#include "screens/WeaponCatalogue.h"

#include "screens/LoadoutScreen.h"

namespace varnel {

void FillWeapon(bool forPlayer1, TWeapon& weapon, const TDXImageList* pictures) {
  const TWeapon chosen = forPlayer1 ? MineWeapon : EnemyPlayer.Weapon;
  if (auto record = CatalogueRecord(chosen.Category, chosen.Index, pictures)) weapon = *record;
  // Set last, since the whole-record copy above overwrites both.
  weapon.Category = chosen.Category;
  weapon.Index = chosen.Index;
}

}  // namespace varnel
