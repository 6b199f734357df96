#pragma once

#include <deque>

#include "platform/EventBackend.h"

namespace varnel::platform {

// An event queue for tests: replayed events become game events directly,
// with the key codes of the few keys the game reads.
class NullEvents : public EventBackend {
 public:
  bool Poll(PlatformEvent& event) override;
  void Deliver(const ReplayEvent& event) override;
  void StartTextInput() override { textInput = true; }
  void StopTextInput() override { textInput = false; }
  std::string ClipboardText() override { return clipboard; }
  uint64_t NowNs() override { return now; }
  void WaitNs(uint64_t ns) override { now += ns; }

  void Push(const PlatformEvent& event) { queue.push_back(event); }

  std::deque<PlatformEvent> queue;
  bool textInput = false;
  std::string clipboard;
  uint64_t now = 0;
};

}  // namespace varnel::platform
