#include "net/MatchFlow.h"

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

bool MatchFlow::TakeBoutStart() {
  if (stage_ != Stage::kLoadout || !own_.ready || !other_ || !other_->ready) return false;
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
