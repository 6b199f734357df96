#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "net/MatchLink.h"
#include "rollback/RollbackSession.h"

namespace varnel::net {

// One bout played over a match link: each frame it takes in what the other
// side sent, runs the rollback session one frame and sends this side's
// unacknowledged inputs with its clock figures and newest checkpoint hash.
// A desync found by either side stops the bout on both, naming the tick.
// Messages that are not the bout's (a rematch answer sent early) are kept
// for the match's flow.
//
// A bout that waits for the other's inputs is interrupted like a silent
// link, whatever else the other still sends: after kNoticeAfter it says so,
// after the link's grace period it gives up.
template <rollback::RollbackGame G>
class OnlineBout {
 public:
  using Session = rollback::RollbackSession<G>;
  using Clock = MatchLink::Clock;

  OnlineBout(MatchLink& link, const typename G::State& start, uint8_t bout, int delay)
      : link_(link),
        session_(start, {link.GetRole() == MatchLink::Role::kHost ? 0 : 1, delay}),
        bout_(bout) {}

  const typename Session::FrameResult& Frame(Controls local) {
    link_.SetWindow(Window());
    link_.Service();
    while (std::optional<Message> m = link_.Receive()) Handle(*m);
    if (Stopped() || link_.GetPhase() == MatchLink::Phase::kClosed) return idle_;
    const int32_t heard = session_.RemoteNewest();
    const auto& result = session_.AdvanceFrame(local);
    Watch(result.stalled, heard);
    if (!desyncSent_ && session_.DesyncTick()) {
      desync_ = *session_.DesyncTick();
      link_.Send(Desync{bout_, *desync_});
      desyncSent_ = true;
    }
    SendInputs();
    return result;
  }

  // How long the bout has been held up, once that is worth a notice: the
  // link is silent, or the bout has waited that long for the other's inputs.
  std::optional<std::chrono::milliseconds> Interrupted() const {
    std::optional<std::chrono::milliseconds> worst = link_.Interrupted();
    if (starvedSince_) {
      auto starved = std::chrono::duration_cast<std::chrono::milliseconds>(link_.Now() - *starvedSince_);
      if (starved >= MatchLink::kNoticeAfter && (!worst || starved > *worst)) worst = starved;
    }
    return worst;
  }

  // The bout is over here once it is decided and the other side has every
  // input it needs to decide it too.
  bool Finished() const {
    auto d = session_.DecidedTick();
    return d && session_.RemoteAck() >= *d;
  }
  // Messages of the match that came during the bout, oldest first.
  std::vector<Message> TakeOthers() { return std::exchange(others_, {}); }
  // The tick whose hashes differ, found here or told by the other side.
  std::optional<int32_t> DesyncTick() const { return desync_; }
  bool Stopped() const { return desync_.has_value(); }
  Session& GetSession() { return session_; }
  const Session& GetSession() const { return session_; }

 private:
  DecodeWindow Window() const {
    DecodeWindow w;
    w.inBout = true;
    w.bout = bout_;
    w.tickLow = std::max(0, session_.RemoteNewest() - 200);
    w.tickHigh = session_.Tick() + 64;
    w.ackHigh = session_.LocalNewest();
    return w;
  }

  // Starved: the session waits for the other's inputs and none came since.
  void Watch(bool stalled, int32_t heardBefore) {
    if (session_.RemoteNewest() > heardBefore || !stalled) {
      starvedSince_.reset();
      return;
    }
    if (!starvedSince_) starvedSince_ = link_.Now();
    if (link_.Now() - *starvedSince_ > link_.Grace()) link_.GiveUp();
  }

  void Handle(const Message& m) {
    if (const auto* in = std::get_if<Inputs>(&m)) {
      session_.AddRemoteInputs(in->firstTick, std::span<const Controls>(in->controls.data(), in->count));
      session_.AddRemoteAck(in->ack);
      session_.AddRemoteClock(in->senderTick, in->advantage);
      if (in->hashTick >= 0) session_.AddRemoteHash(in->hashTick, in->hash);
    } else if (const auto* d = std::get_if<Desync>(&m)) {
      if (d->bout == bout_ && !desync_) desync_ = d->tick;
      desyncSent_ = true;
    } else if (others_.size() < kOthersKept) {
      others_.push_back(m);
    }
  }

  void SendInputs() {
    Inputs out;
    out.bout = bout_;
    out.senderTick = session_.Tick();
    out.ack = session_.RemoteNewest();
    out.advantage = static_cast<int8_t>(std::clamp(session_.LocalAdvantage(), -128, 127));
    // Everything not acknowledged, or at least the newest input, so the
    // acknowledgement and the clock keep flowing.
    int32_t last = session_.LocalNewest();
    if (last < 0) return;
    out.firstTick = std::max(0, std::min(session_.UnackedFirst(), last));
    out.count = static_cast<uint8_t>(std::min<int32_t>(last - out.firstTick + 1, kMaxInputsPerPacket));
    for (int i = 0; i < out.count; ++i) out.controls[size_t(i)] = session_.LocalInput(out.firstTick + i);
    auto cp = session_.NewestCheckpoint();
    out.hashTick = cp.tick;
    out.hash = cp.hash;
    link_.Send(out);
  }

  static constexpr size_t kOthersKept = 16;

  MatchLink& link_;
  Session session_;
  std::vector<Message> others_;
  uint8_t bout_;
  std::optional<int32_t> desync_;
  bool desyncSent_ = false;
  std::optional<Clock::time_point> starvedSince_;
  typename Session::FrameResult idle_;
};

}  // namespace varnel::net
