#pragma once

#include "battle/TickInput.h"

namespace varnel {

class TDXInput;
class TDDIDEX;

// Both players' controls for one battle tick, read after the devices were
// polled: player 1 from the keyboard's state set (Right, Left, Up, Down,
// Button1 attack, Button2 jump), player 2 from the first pad (the stick's
// directions as the pad component reports them, button 0 attack, button 1
// jump).
TickInput ReadBattleInput(const TDXInput& keys, const TDDIDEX& pad);

}  // namespace varnel
