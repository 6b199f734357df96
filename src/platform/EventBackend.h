#pragma once

#include <cstdint>
#include <string>

#include "platform/PlatformEvent.h"

namespace varnel {
struct ReplayEvent;
}

namespace varnel::platform {

// The window system's event queue, plus the few services that go with it.
class EventBackend {
 public:
  virtual ~EventBackend() = default;
  // Takes the next pending event; false when the queue is empty.
  virtual bool Poll(PlatformEvent& event) = 0;
  // Puts a replayed event into the real event path, to be polled like any
  // other (a pad event drives the virtual pad instead).
  virtual void Deliver(const ReplayEvent& event) = 0;
  virtual void StartTextInput() = 0;
  virtual void StopTextInput() = 0;
  virtual std::string ClipboardText() = 0;
  // Monotonic time, and a sleep until the next tick is due.
  virtual uint64_t NowNs() = 0;
  virtual void WaitNs(uint64_t ns) = 0;
};

}  // namespace varnel::platform
