#pragma once

#include "input/ControlSource.h"

namespace varnel {

class TDDIDEX;

// Player 2 as the game has always read it: the first pad through the pad
// component, after its PollDevice(2) of this tick. Axis 0 at -1 is left and
// +1 right, axis 1 at -1 up and +1 down (the component's dead zone decides),
// button 0 attacks and button 1 jumps.
class DdidexPadSource : public ControlSource {
 public:
  explicit DdidexPadSource(const TDDIDEX& pad) : pad_(pad) {}

  // A pulled pad reads neutral and the bout goes on, as it always has; only
  // a pad chosen by name pauses the bout.
  Controls Read() override;

 private:
  const TDDIDEX& pad_;
};

}  // namespace varnel
