/*
 * Asks each player's source once; a missing source leaves default controls.
 */
#include "input/BattleControls.h"

namespace varnel {

TickInput BattleControls::Read() {
  TickInput input;
  for (int p = 0; p < 2; ++p)
    if (sources_[p]) input.player[p] = sources_[p]->Read();
  return input;
}

}  // namespace varnel
