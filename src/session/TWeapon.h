#pragma once

#include <cstdint>
#include <string>

#include "battle/WeaponCategory.h"

namespace varnel {

class TPictureCollectionItem;

// A weapon as the game passes it around: chosen on the loadout screen,
// copied into the fighter, shown in the status line. Copied whole.
struct TWeapon {
  int8_t Index = 0;
  uint8_t Category = 0;
  std::string Name;
  uint8_t Power = 0;
  uint8_t Size = 0;
  TPictureCollectionItem* Picture = nullptr;
  // The catalogue's special move column (see FighterDef).
  uint8_t Special = 0;
};

// Player 2's loadout; only its weapon is used.
struct TEnemyPlayer {
  TWeapon Weapon;
};

}  // namespace varnel
