/*
 * Gathers held and tapped keys into one tick's controls, then updates the press counts even
 * without focus, so taps counted meanwhile are dropped.
 */
#include "input/KeyboardSource.h"

namespace varnel {

Controls KeyboardSource::Read() {
  Controls c;
  if (windowActive_)
    for (int a = 0; a < kActionCount; ++a)
      for (int vk : map_[a])
        if (vk > 0 && vk < 256 && keys_.VkDownSince(vk, seenPresses_[vk])) c.Set(ActionBit(a), true);
  for (int vk = 1; vk < 256; ++vk) seenPresses_[vk] = keys_.VkPresses(vk);
  return c;
}

}  // namespace varnel
