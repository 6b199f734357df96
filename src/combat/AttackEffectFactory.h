#pragma once

#include <cstdint>

namespace varnel {

class TAtackEffect;
class TPlayer;

// Makes the slash of one attack kind under the attacker, with its hit box
// and its damage (the attacker's FPower times the kind's factor). Player 1's
// kinds are 1, 2, 4, 6 and 10, player 2's 0, 3, 5, 7 and 11 (neutral, up,
// down, air, knife). Any other kind is a programming error: it asserts in
// debug builds and makes nothing (nullptr) otherwise.
TAtackEffect* CreateAttackEffect(TPlayer* attacker, uint8_t kind);

}  // namespace varnel
