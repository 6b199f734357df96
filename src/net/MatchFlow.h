#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/MatchLink.h"
#include "net/Messages.h"

namespace varnel::net {

// The match once the link is up: the loadout (each side chooses its own
// weapon and its input delay and sees the other's as they are made; its
// Start makes it ready), the bout, and after the result the rematch, which
// both must want; a no from either goes back to the online page at once.
// Escape or a lost link ends the match.
//
// The bout's start is agreed: once the host knows both are ready it names a
// moment on its link clock, far enough ahead for the guest to hear of it
// over the measured round trip, and the larger of the two delays. Each side
// begins on its first frame from that moment, so the two start within a
// frame of each other and no one waits at the start.
class MatchFlow {
 public:
  enum class Stage { kLoadout, kBout, kResult, kOver };
  static constexpr auto kMinLead = std::chrono::milliseconds(200);
  static constexpr auto kMaxLead = std::chrono::milliseconds(1000);

  // Whether a weapon (category, index) is one this game has.
  using Catalogue = std::function<bool(uint8_t category, uint8_t index)>;

  explicit MatchFlow(MatchLink& link) : link_(link) {}
  // The other side's choice is checked against it: one this game does not
  // have ends the match, and both sides say why.
  void SetCatalogue(Catalogue known) { known_ = std::move(known); }

  // Services the link outside a bout and takes the match's messages; during
  // a bout the owner services it through OnlineBout and hands what the bout
  // did not take to Handle.
  void Update();
  void Handle(const Message& m);

  // Loadout: this side's choice, sent when it changes; Ready() fixes it.
  void Choose(uint8_t category, uint8_t index);
  void Ready();
  // The input delay this side wants (0..4); the host's page's until set.
  void SetDelay(int delay);
  int OwnDelay() const;
  const Choice& Own() const { return own_; }
  const std::optional<Choice>& Other() const { return other_; }
  // The delay the bout plays with: the larger of the two sides' (this side's
  // own until the other's is known).
  int AgreedDelay() const;
  // True once, on the frame the agreed start comes: the bout numbered
  // Bout() begins, with BoutDelay().
  bool TakeBoutStart();
  uint8_t Bout() const { return bout_; }
  int BoutDelay() const { return boutDelay_; }
  // The delay a round trip suggests: enough that about one tick of the
  // one-way trip is left to prediction, within 1..4.
  static int SuggestedDelay(int roundTripMs);

  // The bout has its result (or was stopped); then this side's answer.
  void BoutOver();
  void AnswerRematch(bool again);
  std::optional<bool> OtherRematch() const { return otherRematch_; }

  // Ends the match for both (Escape).
  void Leave() {
    link_.Close(LeaveReason::kQuit);
    stage_ = Stage::kOver;
  }

  Stage GetStage() const { return stage_; }
  // The online page's status line: waiting, connecting, connected with the
  // ping and the other's name, or why the match ended.
  std::string Status() const;

 private:
  void CheckOver();
  void SendOwn() {
    own_.delay = static_cast<uint8_t>(OwnDelay());
    link_.Send(own_);
  }

  MatchLink& link_;
  Catalogue known_;
  Stage stage_ = Stage::kLoadout;
  Choice own_;
  std::optional<Choice> other_;
  bool started_ = false;
  std::optional<int> ownDelay_;
  uint8_t bout_ = 0;
  int boutDelay_ = 1;
  std::optional<MatchLink::Clock::time_point> startAt_;
  std::optional<uint32_t> startMs_;  // a guest's: the host's moment, on the host's clock
  std::optional<bool> ownRematch_, otherRematch_;
};

}  // namespace varnel::net
