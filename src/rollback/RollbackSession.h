#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "battle/TickInput.h"
#include "rollback/DesyncCheck.h"
#include "rollback/RollbackGame.h"
#include "rollback/SessionLimits.h"
#include "rollback/SessionStats.h"
#include "rollback/TickRing.h"
#include "rollback/TimeSync.h"

namespace varnel::rollback {

// The rollback session of one online bout, on one side. Its own player's
// controls apply at once (after the input delay); the other player's are
// predicted to continue as last known. When the real ones arrive and differ,
// the state of the first wrong tick is restored and every tick since is run
// again. It never predicts more than kMaxPrediction ticks: beyond that the
// frame waits (a stall). Cues of a tick run again are not started twice; a
// cue that the corrected run no longer makes is cut short, one it newly
// makes is started late. The transport stays outside: the owner carries the
// inputs, acknowledgements, advantages and hashes this class hands out.
//
// Ticks count the bout's steps from 0; the first `delay` ticks are neutral
// for both players, which is how both sides know them without a message.
//
// The sync test is a mode of it (Config::syncTest N): both players' controls
// come from this side, and after every step the last N ticks are restored
// and run again through the same rollback, which must end on the same hash.
// A fault in saving, restoring or stepping shows at once, offline.
template <RollbackGame G>
class RollbackSession {
 public:
  using State = typename G::State;
  static constexpr int kMaxPrediction = rollback::kMaxPrediction;
  static constexpr int kMaxDelay = rollback::kMaxDelay;
  // Frames kept: the prediction window plus the newest tick and a margin.
  static constexpr size_t kFrameRing = 16;
  // Inputs kept per player: enough for every input not yet acknowledged.
  static constexpr size_t kInputRing = 256;
  static constexpr int kMaxInputsPerPacket = rollback::kMaxInputsPerPacket;

  struct Config {
    int localPlayer = 0;  // 0: player 1 (the host), 1: player 2
    int delay = 1;        // 0..kMaxDelay, the same on both sides
    int syncTest = 0;     // 1..kMaxPrediction: the sync test, with no other side
  };

  // The sync test's first difference: after step `tick` (1 = the first),
  // the state as played and as run again.
  struct SyncMismatch {
    int32_t tick;
    uint64_t played, rerun;
  };

  // What one frame did.
  struct FrameResult {
    bool stepped = false;
    bool stalled = false;
    bool skipped = false;
    int rollback = 0;
    int64_t postponeNs = 0;  // the owner starts the next frame this much later (the clock sync)
    std::vector<CueAction> cues;
    std::vector<ConfirmedTick> confirmed;
  };

  RollbackSession(const State& start, Config config)
      : state_(start),
        local_(config.syncTest > 0 ? 0 : config.localPlayer & 1),
        delay_(config.syncTest > 0 ? 0 : std::clamp(config.delay, 0, kMaxDelay)),
        syncTest_(std::clamp(config.syncTest, 0, kMaxPrediction)) {
    // The neutral first ticks are known to both sides.
    for (int t = 0; t < delay_; ++t) inputs_[t] = TickInput{};
    localNewest_ = delay_ - 1;
    remoteNewest_ = delay_ - 1;
    remoteAck_ = delay_ - 1;
    result_.cues.reserve(4 * kMaxPrediction);
    result_.confirmed.reserve(kFrameRing);
  }

  // One frame: correct the past if a prediction was wrong, then run the next
  // tick with this side's controls unless the window is full or the clock
  // should wait. Nothing is run once the bout is decided.
  const FrameResult& AdvanceFrame(Controls localControls) {
    result_.stepped = result_.stalled = result_.skipped = false;
    result_.rollback = 0;
    result_.postponeNs = 0;
    result_.cues.clear();
    result_.confirmed.clear();
    stats_.lastRollback = 0;
    if (decided_) return result_;
    if (firstWrong_) Rollback(*firstWrong_);
    firstWrong_.reset();
    Confirm();
    if (decided_) return result_;
    // The figure sent is this very sample, so both sides' averages measure
    // at the same point of a frame (before its step).
    advantage_ = tick_ - remoteTick_;
    timeSync_.AddLocal(advantage_);
    if (tick_ - remoteNewest_ > kMaxPrediction || (tick_ + delay_) - remoteAck_ >= int(kInputRing) - 1) {
      result_.stalled = true;
      ++stats_.stalls;
      return result_;
    }
    const TimeSync::Pace pace = timeSync_.NextFrame();
    result_.postponeNs = pace.postponeNs;
    if (pace.wait) {
      result_.skipped = true;
      ++stats_.syncSkips;
      return result_;
    }
    ++localNewest_;
    inputs_[localNewest_].player[local_] = localControls;
    Step(tick_, false);
    result_.stepped = true;
    ++tick_;
    ++stats_.steps;
    Confirm();
    return result_;
  }

  // The sync test's step: both players' controls, the step, then the last
  // syncTest ticks run again from their saved state. The bout runs on past a
  // decided tick, as offline; cues are the first run's only.
  const FrameResult& AdvanceSyncTest(const TickInput& input) {
    result_.stepped = true;
    result_.stalled = result_.skipped = false;
    result_.rollback = 0;
    result_.postponeNs = 0;
    result_.cues.clear();
    result_.confirmed.clear();
    ++localNewest_;
    inputs_[localNewest_] = input;
    remoteNewest_ = localNewest_;
    Step(tick_, false);
    ++tick_;
    ++stats_.steps;
    const uint64_t played = G::Hash(state_);
    const size_t firstCues = result_.cues.size();
    Rollback(std::max(0, tick_ - syncTest_));
    result_.cues.resize(firstCues);
    const uint64_t rerun = G::Hash(state_);
    if (rerun != played && !syncMismatch_) syncMismatch_ = SyncMismatch{tick_, played, rerun};
    return result_;
  }
  const std::optional<SyncMismatch>& SyncTestMismatch() const { return syncMismatch_; }
  // The sync test's bout was changed between two steps, outside the rules:
  // the next step starts from it while the saved states stay as they were,
  // so the next run again shows the change.
  void ChangedOutside(const State& state) { state_ = state; }
  // Whether tick T's step (one of the last kFrameRing) decided the bout.
  bool StepDecided(int32_t t) const { return frames_[t].report.decided; }

  // The other side's inputs from `firstTick` on. Ticks already known are
  // skipped; a gap ends the run (a later packet repeats what is missing).
  void AddRemoteInputs(int32_t firstTick, std::span<const Controls> controls) {
    for (size_t i = 0; i < controls.size(); ++i) {
      int32_t t = firstTick + static_cast<int32_t>(i);
      if (t <= remoteNewest_) continue;
      if (t != remoteNewest_ + 1 || t >= OldestKept() + int(kInputRing)) break;
      Controls c{static_cast<uint8_t>(controls[i].bits & Controls::kAllBits)};
      inputs_[t].player[1 - local_] = c;
      remoteNewest_ = t;
      if (t < tick_ && frames_[t].input.player[1 - local_] != c && (!firstWrong_ || t < *firstWrong_))
        firstWrong_ = t;
    }
  }
  // The newest tick of this side's inputs the other has received.
  void AddRemoteAck(int32_t tick) { remoteAck_ = std::clamp(tick, remoteAck_, localNewest_); }
  // The other side's tick when it sent, and its own measured advantage.
  void AddRemoteClock(int32_t senderTick, int advantage) {
    remoteTick_ = std::max(remoteTick_, senderTick);
    timeSync_.AddRemote(advantage);
  }
  void AddRemoteHash(int32_t tick, uint64_t hash) { desync_.AddRemote(tick, hash); }

  // This side's inputs the other has not acknowledged, oldest first.
  int32_t UnackedFirst() const { return remoteAck_ + 1; }
  Controls LocalInput(int32_t tick) const { return inputs_[tick].player[local_]; }
  // Newest tick of the other side's inputs known here (the acknowledgement to send).
  int32_t RemoteNewest() const { return remoteNewest_; }
  int32_t LocalNewest() const { return localNewest_; }
  // Newest tick of this side's inputs the other has acknowledged.
  int32_t RemoteAck() const { return remoteAck_; }
  // This side's newest measured advantage, as the clock sync took it.
  int LocalAdvantage() const { return advantage_; }
  // This side's newest confirmed checkpoint (tick -1: none yet), to send.
  DesyncCheck::Checkpoint NewestCheckpoint() const { return checkpoint_; }

  const State& Current() const { return state_; }
  // Ticks run so far; the state shown is that of bout tick Tick() - 1.
  int32_t Tick() const { return tick_; }
  int32_t Confirmed() const { return confirmed_; }
  std::optional<int32_t> DecidedTick() const {
    return decided_ ? std::optional<int32_t>(confirmed_) : std::nullopt;
  }
  std::optional<int32_t> DesyncTick() const { return desync_.FirstDifference(); }
  const SessionStats& Stats() const { return stats_; }
  double Ahead() const { return timeSync_.Ahead(); }
  int Delay() const { return delay_; }

 private:
  struct Frame {
    State before;  // the state the tick's step started from
    TickInput input;
    StepReport report;
  };

  int32_t OldestKept() const { return tick_ - static_cast<int32_t>(kFrameRing); }

  void Step(int32_t t, bool rerun) {
    Frame& f = frames_[t];
    StepReport old = f.report;
    f.before = state_;
    f.input.player[local_] = inputs_[t].player[local_];
    // The other's input where known, else its last known one continues.
    f.input.player[1 - local_] =
        remoteNewest_ < 0 ? Controls{} : inputs_[std::min(t, remoteNewest_)].player[1 - local_];
    f.report = G::Step(state_, f.input);
    if (rerun)
      DiffCues(t, old, f.report);
    else
      for (int i = 0; i < f.report.cueCount; ++i) Cue(CueAction::Kind::kStart, f.report.cues[i], t);
  }

  void Rollback(int32_t from) {
    int depth = tick_ - from;
    state_ = frames_[from].before;
    for (int32_t t = from; t < tick_; ++t) Step(t, true);
    ++stats_.rollbacks;
    stats_.rerunTicks += depth;
    stats_.maxRollback = std::max(stats_.maxRollback, depth);
    stats_.lastRollback = depth;
    result_.rollback = depth;
  }

  // Cues the first run started and the corrected run does not are cut
  // short; new ones start now; the rest play on untouched.
  void DiffCues(int32_t t, const StepReport& before, const StepReport& after) {
    std::array<bool, StepReport::kMaxCues> matched{};
    for (int i = 0; i < after.cueCount; ++i) {
      bool found = false;
      for (int j = 0; j < before.cueCount && !found; ++j)
        if (!matched[j] && before.cues[j] == after.cues[i]) found = matched[j] = true;
      if (!found) Cue(CueAction::Kind::kStart, after.cues[i], t);
    }
    for (int j = 0; j < before.cueCount; ++j)
      if (!matched[j]) Cue(CueAction::Kind::kStop, before.cues[j], t);
  }

  void Cue(CueAction::Kind kind, uint8_t cue, int32_t t) { result_.cues.push_back({kind, cue, t}); }

  // Hands out every tick that became confirmed, with the hash of its final
  // state; the first decided one ends the bout there.
  void Confirm() {
    int32_t upTo = std::min(remoteNewest_, tick_ - 1);
    while (confirmed_ < upTo) {
      int32_t c = confirmed_ + 1;
      const State& after = c == tick_ - 1 ? state_ : frames_[c + 1].before;
      uint64_t hash = G::Hash(after);
      bool decided = frames_[c].report.decided;
      result_.confirmed.push_back({c, hash, decided, frames_[c].input});
      confirmed_ = c;
      if (DesyncCheck::IsCheckpoint(c)) {
        desync_.AddLocal(c, hash);
        checkpoint_ = {c, hash};
      }
      if (decided) {
        EndAt(c);
        return;
      }
    }
  }

  // The bout ends at a decided tick: predicted ticks after it are taken back.
  void EndAt(int32_t c) {
    for (int32_t t = c + 1; t < tick_; ++t)
      for (int i = 0; i < frames_[t].report.cueCount; ++i)
        Cue(CueAction::Kind::kStop, frames_[t].report.cues[i], t);
    if (c + 1 < tick_) state_ = frames_[c + 1].before;
    tick_ = c + 1;
    decided_ = true;
  }

  State state_;
  int local_;
  int delay_;
  int32_t tick_ = 0;
  int32_t localNewest_;
  int32_t remoteNewest_;
  int32_t remoteAck_ = -1;
  int32_t remoteTick_ = 0;
  int advantage_ = 0;
  int32_t confirmed_ = -1;
  bool decided_ = false;
  int syncTest_ = 0;
  std::optional<SyncMismatch> syncMismatch_;
  std::optional<int32_t> firstWrong_;
  TickRing<Frame, kFrameRing> frames_;
  TickRing<TickInput, kInputRing> inputs_;
  TimeSync timeSync_;
  DesyncCheck desync_;
  DesyncCheck::Checkpoint checkpoint_;
  SessionStats stats_;
  FrameResult result_;
};

}  // namespace varnel::rollback
