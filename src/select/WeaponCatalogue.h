#pragma once

#include <span>
#include <string>

#include "session/TWeapon.h"
#include "text/GameText.h"

namespace varnel {

// One row of the weapon catalogue.
struct WeaponRow {
  uint8_t category;
  int8_t index;
  const char* name;
  uint8_t power, size;
  int picture;  // WeaponList index
  TextKey shown;  // the name as the screens show it (in Japanese, `name`)
};

// The catalogue's rows: four swords, three magic weapons, the knife.
std::span<const WeaponRow> CatalogueRows();

// Writes into weapon the catalogue row of the chosen player's current
// category and index (player 1's MineWeapon, or player 2's EnemyPlayer).
// Category and index are always copied; name, ratings and picture only when
// the pair has a row, so a pair without one leaves the caller's record as it
// was. The chosen player's own record is never changed here.
void FillWeapon(bool forPlayer1, TWeapon& weapon);

// The weapon's name as the screens show it, in the game's current language:
// a record keeps the catalogue's own name (the battle and the trace go by
// it), which is shown translated; any other name is shown as it is.
std::string ShownName(const TWeapon& weapon);

}  // namespace varnel
