#pragma once

#include <memory>

#include "battle/BattleState.h"
#include "battle/TickInput.h"
#include "cpu/BattleBrain.h"
#include "input/ControlSource.h"

namespace varnel {

// A player's controls from a brain (the CPU): each read hands it the bout as
// it stands before the step and the controls of the last one.
class BrainSource : public ControlSource {
 public:
  BrainSource(std::unique_ptr<BattleBrain> brain, const BattleState& state, const TickInput& last)
      : brain_(std::move(brain)), state_(state), last_(last) {}
  Controls Read() override { return brain_->Decide(state_, last_); }

 private:
  std::unique_ptr<BattleBrain> brain_;
  const BattleState& state_;
  const TickInput& last_;
};

}  // namespace varnel
