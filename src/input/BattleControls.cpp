#include "input/BattleControls.h"

#include "input/Ddidex.h"
#include "input/TDXInput.h"

namespace varnel {

TickInput ReadBattleInput(const TDXInput& keys, const TDDIDEX& pad) {
  TickInput input;
  Controls& p1 = input.player[0];
  const InputStates states = keys.States;
  p1.Set(Controls::kRight, HasState(InputState::Right, states));
  p1.Set(Controls::kLeft, HasState(InputState::Left, states));
  p1.Set(Controls::kUp, HasState(InputState::Up, states));
  p1.Set(Controls::kDown, HasState(InputState::Down, states));
  p1.Set(Controls::kAttack, HasState(InputState::Button1, states));
  p1.Set(Controls::kJump, HasState(InputState::Button2, states));

  Controls& p2 = input.player[1];
  TPadAxes axes{};
  pad.GetAxes(axes);
  p2.Set(Controls::kLeft, axes[0] == -1);
  p2.Set(Controls::kRight, axes[0] == 1);
  p2.Set(Controls::kUp, axes[1] == -1);
  p2.Set(Controls::kDown, axes[1] == 1);
  p2.Set(Controls::kAttack, pad.ButtonDown(0));
  p2.Set(Controls::kJump, pad.ButtonDown(1));
  return input;
}

}  // namespace varnel
