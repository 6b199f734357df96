#pragma once

#include "battle/BattleState.h"
#include "battle/TickInput.h"

namespace varnel {

// A player that is not a person: it looks at the bout as it stands before
// each step (and at nothing of the other player's future) and answers with
// the controls it holds in that step. The CPU opponent and the arena's
// scripted players are brains; the game wraps one in a control source.
class BattleBrain {
 public:
  virtual ~BattleBrain() = default;
  // This tick's controls of the brain's own fighter (side 0 or 1), given the
  // state before the step and the controls both players held in the last one.
  virtual Controls Decide(const BattleState& state, const TickInput& last) = 0;
};

}  // namespace varnel
