#pragma once

#include "battle/TickInput.h"

namespace varnel {

// Where one player's controls come from: the keyboard through a key map, a
// game pad, or nothing. The battle asks each player's source once per tick,
// after the devices were read, and sees only the controls.
class ControlSource {
 public:
  virtual ~ControlSource() = default;
  // The controls held in this tick.
  virtual Controls Read() = 0;
  // Whether the source plays on a pad that pauses the bout when it is pulled
  // out, and whether that pad is attached now.
  virtual bool WatchesPad() const { return false; }
  virtual bool PadPresent() const { return false; }
};

// The source of a player set to "none": nothing is ever held.
class IdleSource : public ControlSource {
 public:
  Controls Read() override { return {}; }
};

}  // namespace varnel
