#pragma once

#include <array>
#include <cstdint>

namespace varnel::rollback {

// Keeps two peers' clocks together, so neither side carries the rollbacks.
// Each side measures how far its own tick runs ahead of the newest tick the
// other reported (that figure includes the one-way delay); both send theirs,
// and half the difference of the two averages is how far this side really
// runs ahead, the delay cancelled out. That figure is also how many more
// ticks of the other's input this side predicts than the other does of its.
//
// The side ahead by more than kCorrectFrom of a tick slows down by exactly
// its lead (half a tick is where two sides a part of a frame apart measure
// each other, whole ticks being all a side counts: correcting that would
// only swap who is half a tick ahead): whole frames it waits (at most one in kFramesBetweenWaits), the
// part of a frame it adds to its next frames, kMaxPostponeNs at a time.
// Then it lets the figures settle before it measures again, so it never
// corrects the same lead twice.
class TimeSync {
 public:
  static constexpr int kSamples = 32;
  static constexpr double kCorrectFrom = 0.5;
  static constexpr int64_t kTickNs = 1'000'000'000 / 60;
  static constexpr int64_t kMaxPostponeNs = 2'000'000;
  static constexpr int kFramesBetweenWaits = 4;
  // Long enough for every sample in both averages to be taken after the
  // correction, even at a round trip of 12 frames.
  static constexpr int kSettleFrames = kSamples + 16;

  // What one frame that could run a tick does for the clock.
  struct Pace {
    bool wait = false;       // run no tick this frame
    int64_t postponeNs = 0;  // start the next frame this much later
  };

  void AddLocal(int advantage) { Push(local_, localCount_, advantage); }
  void AddRemote(int advantage) { Push(remote_, remoteCount_, advantage); }

  // Half the difference of the two averages; 0 until both have samples.
  double Ahead() const;
  // Called once per frame that could run a tick.
  Pace NextFrame();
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
  int64_t pendingNs_ = 0;
  bool correcting_ = false;
  int settle_ = 0;
  int sinceWait_ = kFramesBetweenWaits;
};

}  // namespace varnel::rollback
