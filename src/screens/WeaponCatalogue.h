#pragma once

#include "match/Catalogue.h"
#include "session/TWeapon.h"

namespace varnel {

// Writes into weapon the catalogue row of the chosen player's current
// category and index (player 1's MineWeapon, or player 2's EnemyPlayer).
// Category and index are always copied; name, ratings, special move and
// picture only when the pair has a row, so a pair without one leaves the
// caller's record as it was. The picture comes from `pictures` (the weapon
// list). The chosen player's own record is never changed here.
void FillWeapon(bool forPlayer1, TWeapon& weapon, const TDXImageList* pictures);

}  // namespace varnel
