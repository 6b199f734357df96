#include "input/KeyboardSource.h"

namespace varnel {

Controls KeyboardSource::Read() {
  Controls c;
  if (!windowActive_) return c;
  for (int a = 0; a < kActionCount; ++a)
    for (int vk : map_[a])
      if (keys_.VkDown(vk)) c.Set(ActionBit(a), true);
  return c;
}

}  // namespace varnel
