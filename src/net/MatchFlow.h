#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/MatchLink.h"
#include "net/Messages.h"

namespace varnel::net {

// The match once the link is up: the loadout (each side chooses its own
// weapon and sees the other's choice as it is made; its Start makes it ready,
// and the bout begins on each side as soon as it knows both are ready), the
// bout, and after the result the rematch, which both must want; a no from
// either goes back to the online page at once. Escape or a lost link ends
// the match.
class MatchFlow {
 public:
  enum class Stage { kLoadout, kBout, kResult, kOver };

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
  const Choice& Own() const { return own_; }
  const std::optional<Choice>& Other() const { return other_; }
  // True once, on the frame this side learns that both are ready: the bout
  // numbered Bout() begins.
  bool TakeBoutStart();
  uint8_t Bout() const { return bout_; }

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
  void SendOwn() { link_.Send(own_); }

  MatchLink& link_;
  Catalogue known_;
  Stage stage_ = Stage::kLoadout;
  Choice own_;
  std::optional<Choice> other_;
  bool started_ = false;
  uint8_t bout_ = 0;
  std::optional<bool> ownRematch_, otherRematch_;
};

}  // namespace varnel::net
