#pragma once

#include <memory>

#include "battle/TickInput.h"
#include "input/ControlSource.h"

namespace varnel {

// Both players' controls for one battle tick, each from its player's source,
// read after the devices were polled (DXInput->Refresh(), PadInput->
// PollDevice(2)). By default player 1 is the keyboard with the arrows, keypad
// 4/6/8/2, X jump and Z attack, and player 2 the first pad through the pad
// component (its stick's directions, button 0 attack, button 1 jump). A
// player without a source holds nothing.
class BattleControls {
 public:
  void SetSource(int player, std::unique_ptr<ControlSource> source) { sources_[player] = std::move(source); }
  ControlSource* Source(int player) const { return sources_[player].get(); }

  TickInput Read();

 private:
  std::unique_ptr<ControlSource> sources_[2];
};

}  // namespace varnel
