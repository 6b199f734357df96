#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "session/TWeapon.h"
#include "text/GameText.h"

namespace varnel {

class TDXImageList;

// One row of the weapon catalogue: everything the bout and the screens read
// of a weapon, its special move included.
struct WeaponRow {
  uint8_t category;
  int8_t index;
  const char* name;
  uint8_t power, size;
  int picture;      // WeaponList index
  TextKey shown;    // the name as the screens show it (in Japanese, `name`)
  uint8_t special;  // 1 the second jump, 2 the knife's stab, 0 none
};

// The catalogue's rows: four swords, three magic weapons, the knife.
std::span<const WeaponRow> CatalogueRows();

// The one lookup: the row of a category and index (the knife has one row
// whatever its index); null when the pair has none.
const WeaponRow* CatalogueRow(uint8_t category, int index);

// The record a bout starts from for that pair, its picture from `pictures`
// (none without a list); nothing when the pair has no row.
std::optional<TWeapon> CatalogueRecord(uint8_t category, int index, const TDXImageList* pictures);

// Every row as a bout's fighter, for the rules' fingerprint.
std::vector<FighterDef> CatalogueFighters();

// The weapon's name as the screens show it, in the game's current language:
// a record keeps the catalogue's own name (the battle and the trace go by
// it), which is shown translated; any other name is shown as it is.
std::string ShownName(const TWeapon& weapon);

}  // namespace varnel
