#pragma once

#include <cstdint>
#include <functional>

namespace varnel {

// The frame timer. Ticks come at a fixed 60 per second, whatever the
// monitor's refresh rate: a late tick is run once, and ticks missed while the
// machine was busy are dropped, never replayed. With ActiveOnly, no tick
// runs while the window lacks the input focus.
class TDXTimer {
 public:
  static constexpr uint64_t kTickNs = 1'000'000'000ull / 60;

  bool Enabled = true;
  bool ActiveOnly = true;
  int Interval = 1;
  std::function<void()> OnTimer;

  // Whether a tick is due at time now; if so, schedules the next one.
  bool Due(uint64_t nowNs);
  // Nanoseconds until the next tick is due (0 if it already is).
  uint64_t WaitNs(uint64_t nowNs) const;
  // Makes the next tick come this much later, and every one after it (the
  // online clock sync moves this side's frames against the other's).
  void Postpone(uint64_t ns) { next_ += ns; }

 private:
  bool started_ = false;
  uint64_t next_ = 0;
};

}  // namespace varnel
