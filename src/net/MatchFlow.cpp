#include "net/MatchFlow.h"

#include <algorithm>
#include <string>

namespace varnel::net {

void MatchFlow::Update() {
  if (stage_ != Stage::kBout) {
    link_.Service();
    while (std::optional<Message> m = link_.Receive()) Handle(*m);
  }
  CheckOver();
}

void MatchFlow::Handle(const Message& m) {
  if (const auto* c = std::get_if<Choice>(&m)) {
    if (known_ && !known_(c->category, c->index)) {
      link_.RefuseChoice("category " + std::to_string(c->category) + ", index " + std::to_string(c->index));
      stage_ = Stage::kOver;
      return;
    }
    if (stage_ == Stage::kLoadout && !(other_ && other_->ready)) other_ = *c;
  } else if (const auto* start = std::get_if<Start>(&m)) {
    // The host's moment on this side's clock; without a reading of the
    // host's clock yet, its lead from now (late by the one-way trip at most).
    if (link_.GetRole() == MatchLink::Role::kGuest && stage_ == Stage::kLoadout && start->bout == bout_ + 1) {
      startAt_ =
          link_.LocalTimeOf(start->atMs).value_or(link_.Now() + std::chrono::milliseconds(start->leadMs));
      startMs_ = start->atMs;
      boutDelay_ = start->delay;
    }
  } else if (const auto* r = std::get_if<Rematch>(&m)) {
    if (r->bout == bout_ && (stage_ == Stage::kBout || stage_ == Stage::kResult)) otherRematch_ = r->again;
  }
  CheckOver();
}

void MatchFlow::Choose(uint8_t category, uint8_t index) {
  if (stage_ != Stage::kLoadout || own_.ready) return;
  if (own_.category == category && own_.index == index && started_) return;
  own_.category = category;
  own_.index = index;
  started_ = true;
  SendOwn();
}

void MatchFlow::Ready() {
  if (stage_ != Stage::kLoadout || own_.ready) return;
  own_.ready = true;
  started_ = true;
  SendOwn();
}

void MatchFlow::SetDelay(int delay) {
  delay = std::clamp(delay, 0, rollback::kMaxDelay);
  if (ownDelay_ == delay) return;
  ownDelay_ = delay;
  if (stage_ == Stage::kLoadout && !own_.ready && started_) SendOwn();
}

int MatchFlow::OwnDelay() const {
  return ownDelay_ ? *ownDelay_ : link_.Delay();
}

int MatchFlow::SuggestedDelay(int roundTripMs) {
  const int oneWayTicks = (std::max(roundTripMs, 0) * 60 + 1999) / 2000;  // rounded up
  return std::clamp(oneWayTicks - 1, 1, rollback::kMaxDelay);
}

int MatchFlow::AgreedDelay() const {
  return other_ ? std::max<int>(OwnDelay(), other_->delay) : OwnDelay();
}

bool MatchFlow::TakeBoutStart() {
  if (stage_ != Stage::kLoadout || !own_.ready || !other_ || !other_->ready) return false;
  if (!startAt_) {
    // The host names the moment once it has measured the round trip (the
    // guest then has a reading of its clock too).
    if (link_.GetRole() != MatchLink::Role::kHost || !link_.RoundTripKnown()) return false;
    // Half a round trip for the guest to hear of it, the rest for a loss.
    auto lead = std::clamp(std::chrono::milliseconds(link_.RoundTripMs()) + std::chrono::milliseconds(150),
                           std::chrono::milliseconds(kMinLead), std::chrono::milliseconds(kMaxLead));
    boutDelay_ = AgreedDelay();
    link_.Send(Start{static_cast<uint8_t>(bout_ + 1), link_.ClockMs() + static_cast<uint32_t>(lead.count()),
                     static_cast<uint16_t>(lead.count()), static_cast<uint8_t>(boutDelay_)});
    startAt_ = link_.Now() + lead;
  }
  // A reading of the host's clock that came after its Start is better
  // than the guess.
  if (startMs_)
    if (auto t = link_.LocalTimeOf(*startMs_)) startAt_ = *t;
  if (link_.Now() < *startAt_) return false;
  startAt_.reset();
  startMs_.reset();
  ++bout_;
  stage_ = Stage::kBout;
  ownRematch_.reset();
  otherRematch_.reset();
  return true;
}

void MatchFlow::BoutOver() {
  if (stage_ == Stage::kBout) stage_ = Stage::kResult;
  CheckOver();
}

void MatchFlow::AnswerRematch(bool again) {
  if (stage_ != Stage::kResult || ownRematch_) return;
  ownRematch_ = again;
  link_.Send(Rematch{bout_, again});
  CheckOver();
}

void MatchFlow::CheckOver() {
  if (link_.GetPhase() == MatchLink::Phase::kClosed) {
    stage_ = Stage::kOver;
    return;
  }
  if (stage_ != Stage::kResult) return;
  // A no from either side ends the match at once; no one waits for an answer
  // that cannot change it.
  if (ownRematch_ == false || otherRematch_ == false) {
    link_.Close(LeaveReason::kBackToPage);
    stage_ = Stage::kOver;
    return;
  }
  if (!ownRematch_ || !otherRematch_) return;
  // Again: back to the loadout with the same weapons chosen, neither ready.
  stage_ = Stage::kLoadout;
  own_.ready = false;
  other_.reset();
  startAt_.reset();
  startMs_.reset();
  SendOwn();
}

std::string MatchFlow::Status() const {
  switch (link_.GetPhase()) {
    case MatchLink::Phase::kWaiting:
      return "waiting for a guest on port " + std::to_string(link_.Port());
    case MatchLink::Phase::kConnecting:
    case MatchLink::Phase::kHandshake:
      return link_.Notice().empty() ? "connecting" : link_.Notice();
    case MatchLink::Phase::kConnected:
      return "connected to " +
             (link_.OtherName().empty() ? std::string("the other side") : link_.OtherName()) + " (ping " +
             std::to_string(link_.RoundTripMs()) + " ms)";
    case MatchLink::Phase::kClosed:
      return link_.Notice();
  }
  return {};
}

}  // namespace varnel::net
