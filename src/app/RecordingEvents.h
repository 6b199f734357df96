#pragma once

#include <string>

#include "app/OutputFile.h"
#include "platform/EventBackend.h"

namespace varnel {

// The program's event queue as the game sees it under --record and
// --replay: every event polled is written as a replay line of the tick it is
// handled before, and so is a paste, as the text it put in, since the
// clipboard is not part of the recording. While a replay plays, the
// clipboard reads empty: the replay's own text lines bring the pastes back,
// so a recorded session plays the same on any machine.
class RecordingEvents : public platform::EventBackend {
 public:
  RecordingEvents(platform::EventBackend& inner, const std::string& recordPath, bool replaying);

  // The tick the next events are handled before (0 before the form exists).
  void SetTick(long tick) { tick_ = tick; }
  bool Failed() const { return out_.Failed(); }
  void Close() { out_.Close(); }

  bool Poll(platform::PlatformEvent& event) override;
  void Deliver(const ReplayEvent& event) override { inner_.Deliver(event); }
  void StartTextInput() override { inner_.StartTextInput(); }
  void StopTextInput() override { inner_.StopTextInput(); }
  std::string ClipboardText() override;
  uint64_t NowNs() override { return inner_.NowNs(); }
  void WaitNs(uint64_t ns) override { inner_.WaitNs(ns); }

 private:
  void Write(const ReplayEvent& event);

  platform::EventBackend& inner_;
  OutputFile out_;
  bool replaying_;
  long tick_ = 0;
};

}  // namespace varnel
