/*
 * Looks the named pad up afresh on each read and merges its bindings into one set of controls.
 */
#include "input/ControllerSource.h"

namespace varnel {

int ControllerSource::Find() const {
  // Of pads sharing a name, the first wins.
  for (int i = 0; i < pads_.Count(); ++i)
    if (pads_.Name(i) == name_) return i;
  return -1;
}

Controls ControllerSource::Read() {
  Controls c;
  const int pad = Find();
  if (pad < 0) return c;
  for (int a = 0; a < kActionCount; ++a)
    for (const platform::PadControl& control : map_[a])
      if (pads_.Held(pad, control)) c.Set(ActionBit(a), true);
  return c;
}

}  // namespace varnel
