/*
 * Turns the merged state left by the last poll into one tick's controls; it doesn't poll, so the
 * poll must come first.
 */
#include "input/DdidexPadSource.h"

#include "input/Ddidex.h"

namespace varnel {

Controls DdidexPadSource::Read() {
  TPadAxes axes{};
  pad_.GetAxes(axes);
  Controls c;
  c.Set(Controls::kLeft, axes[0] == -1);
  c.Set(Controls::kRight, axes[0] == 1);
  c.Set(Controls::kUp, axes[1] == -1);
  c.Set(Controls::kDown, axes[1] == 1);
  c.Set(Controls::kAttack, pad_.ButtonDown(0));
  c.Set(Controls::kJump, pad_.ButtonDown(1));
  return c;
}

}  // namespace varnel
