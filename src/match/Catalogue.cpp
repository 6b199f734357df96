/*
 * Holds the weapons in one constant table and derives the rest from it: the lookup, the records
 * bouts start from, the list of fighters and the shown names. The table lives as long as the
 * program, so the rows handed out by pointer or span stay valid.
 */
#include "match/Catalogue.h"

#include <array>

#include "platform/TDXImageList.h"

namespace varnel {
namespace {

// The picture number is not the row's position: the second sword uses 4, the first magic weapon 1.
constexpr std::array<WeaponRow, 8> kCatalogue = {{
    {wcSword, 0, "デュランダル", 3, 3, 0, TextKey::WeaponDurandal, 0},
    {wcSword, 1, "ツヴァイハンダー", 4, 4, 4, TextKey::WeaponZweihander, 0},
    {wcSword, 2, "天叢雲剣", 2, 2, 5, TextKey::WeaponAmenoMurakumo, 0},
    {wcSword, 3, "フリューゲル", 2, 3, 6, TextKey::WeaponFlugel, 1},
    {wcMagic, 0, "エクスカリバー", 3, 4, 1, TextKey::WeaponExcalibur, 0},
    {wcMagic, 1, "ガルム", 2, 3, 2, TextKey::WeaponGarm, 0},
    {wcMagic, 2, "レヴァンティン", 4, 5, 3, TextKey::WeaponLaevateinn, 0},
    {wcKnife, 0, "アサシンダガー", 5, 1, 7, TextKey::WeaponAssassinDagger, 2},
}};

}  // namespace

std::span<const WeaponRow> CatalogueRows() {
  return kCatalogue;
}

const WeaponRow* CatalogueRow(uint8_t category, int index) {
  for (const WeaponRow& row : kCatalogue)
    if (row.category == category && (row.category == wcKnife || row.index == index)) return &row;
  return nullptr;
}

std::optional<TWeapon> CatalogueRecord(uint8_t category, int index, const TDXImageList* pictures) {
  const WeaponRow* row = CatalogueRow(category, index);
  if (!row) return std::nullopt;
  TWeapon record;
  record.Category = category;
  // Keeps the index asked for, not the row's: a knife asked for as 3 gets 3, though its row says
  // 0.
  record.Index = static_cast<int8_t>(index);
  record.Name = row->name;
  record.Power = row->power;
  record.Size = row->size;
  record.Special = row->special;
  record.Picture = pictures ? pictures->Items(row->picture) : nullptr;
  return record;
}

std::vector<FighterDef> CatalogueFighters() {
  std::vector<FighterDef> all;
  for (const WeaponRow& row : kCatalogue)
    all.push_back(FighterDef{row.index, row.category, row.power, row.size, row.special});
  return all;
}

std::string ShownName(const TWeapon& weapon) {
  // Matched by name, not by category and index, so a weapon with a name of its own keeps it.
  for (const WeaponRow& row : kCatalogue)
    if (weapon.Name == row.name) return Text(row.shown);
  return weapon.Name;
}

}  // namespace varnel
