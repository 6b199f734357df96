#pragma once

#include <memory>

#include "battle/TickInput.h"
#include "input/ControlSource.h"

namespace varnel {

// Both players' sources: gives the battle step the TickInput of the current
// tick. By default player 1 is the keyboard with the arrows, keypad, X and
// Z, and player 2 the first pad through the pad component. Called once per battle tick, after
// DXInput->Refresh() and PadInput->PollDevice(2). A player without a source holds nothing.
class TickControls {
 public:
  void SetSource(int player, std::unique_ptr<ControlSource> source) { sources_[player] = std::move(source); }
  ControlSource* Source(int player) const { return sources_[player].get(); }

  TickInput Read();

 private:
  std::unique_ptr<ControlSource> sources_[2];
};

}  // namespace varnel
