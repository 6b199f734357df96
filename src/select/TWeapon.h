#pragma once

#include <cstdint>
#include <string>

namespace varnel {

class TPictureCollectionItem;

// Weapon categories; 1 is never used.
enum : uint8_t { wcSword = 0, wcMagic = 2, wcKnife = 3 };

// A weapon as the game passes it around: chosen on the loadout screen,
// copied into the fighter, shown in the status line. Copied whole.
struct TWeapon {
  int8_t Index = 0;
  uint8_t Category = 0;
  std::string Name;
  uint8_t Power = 0;
  uint8_t Size = 0;
  TPictureCollectionItem* Picture = nullptr;
};

// Player 2's loadout; only its weapon is used.
struct TEnemyPlayer {
  TWeapon Weapon;
};

}  // namespace varnel
