#pragma once

#include <array>
#include <cstdint>

namespace varnel::rollback {

// Keeps two peers' clocks together. Each side measures how far its own tick
// runs ahead of the newest tick the other reported (that figure includes the
// one-way delay); both send theirs, and half the difference of the two
// averages is how far this side really runs ahead, the delay cancelled out.
// The side ahead by two ticks or more waits one tick, at most one in ten.
class TimeSync {
 public:
  static constexpr int kSamples = 32;
  static constexpr int kSkipThreshold = 2;
  static constexpr int kTicksBetweenSkips = 10;

  void AddLocal(int advantage) { Push(local_, localCount_, advantage); }
  void AddRemote(int advantage) { Push(remote_, remoteCount_, advantage); }

  // Half the difference of the two averages; 0 until both have samples.
  double Ahead() const;
  // Called once per frame that could run a tick; true when this frame should
  // wait instead.
  bool ShouldSkip();
  void Reset() { *this = TimeSync(); }

 private:
  static void Push(std::array<int, kSamples>& ring, int& count, int value) {
    ring[count % kSamples] = value;
    ++count;
  }
  static double Average(const std::array<int, kSamples>& ring, int count);

  std::array<int, kSamples> local_{};
  std::array<int, kSamples> remote_{};
  int localCount_ = 0;
  int remoteCount_ = 0;
  int sinceSkip_ = kTicksBetweenSkips;
};

}  // namespace varnel::rollback
