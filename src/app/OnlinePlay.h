#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/BoutTraceLines.h"
#include "app/RematchPrompt.h"
#include "app/RollbackCues.h"
#include "app/OnlineNotice.h"
#include "battle/Battle.h"

namespace varnel {

class TForm1;
namespace net {
class MatchLink;
class MatchFlow;
}  // namespace net
namespace replay {
struct ReplayHeader;
}  // namespace replay

// Online play as the form runs it: the match's link and flow, the loadout
// (this side edits its own record only, the host player 1, the guest player 2;
// Start makes it ready; the other's choice fills the other record), the
// bout, stepped through the rollback session, and its result, where both
// must ask for a rematch to play again from the loadout. When the match ends
// (the other left, went back or vanished, a desync, Escape) it says why on
// standard error and returns to the title, whose online page then says it
// too. On a desync it leaves this side's replay and trace of the bout beside
// the settings.
class OnlinePlay {
 public:
  // Null when it cannot start: *error says why for standard error, *failure
  // for the online page.
  static std::unique_ptr<OnlinePlay> Host(TForm1& form, int port, int delay, std::string* error,
                                          OnlineNotice* failure = nullptr);
  static std::unique_ptr<OnlinePlay> Join(TForm1& form, const std::string& host, int port, int delay,
                                          std::string* error, OnlineNotice* failure = nullptr);
  ~OnlinePlay();

  // Every frame, before the screen's own work.
  void Frame();
  // The loadout's Start: this side is ready.
  void Ready();
  // The battle screen's step: this side's player 1 controls in, the bout's
  // state as this side knows it in the form, the cues to start out.
  StepEvents StepBout(Controls local);

  bool IsHost() const;
  bool Active() const;
  // Waiting for a guest or connecting, the loadout not reached yet.
  bool Pending() const { return !ended_ && !enteredLoadout_; }
  // The online page's status line: the link's state, or why the match ended.
  OnlineNotice Status() const;
  // The loadout: whether each side's choice is fixed, whether the other's
  // has come, and the other player's name.
  bool OwnReady() const;
  bool OtherChosen() const;
  bool OtherReady() const;
  std::string OtherName() const;
  int RoundTripMs() const;
  // The loadout's lines on the input delay: the one played (the larger of
  // the two sides'), this side's and the other's, and what the ping suggests.
  std::string DelayLine() const;
  std::string SuggestionLine() const;
  // The bout's indicator (shown from the start, F1 hides it): ping, delay,
  // frame advantage, rollback now and the worst of the last second, loss;
  // and while the other side is not heard, the notice with the seconds left.
  void DrawIndicator();
  // The notice's seconds left, while the match is interrupted.
  std::optional<int> InterruptedSecondsLeft() const;
  // The trace's "net" value.
  std::string TraceJson() const;
  // A trace line of this tick, kept while a bout runs (see BoutTraceLines).
  void KeepTraceLine(std::string line);
  // The result screen's line: the keys, who waits for whom.
  void DrawResultLine();
  // Fills in a bout's replay header: online, who played where.
  void DescribeSides(replay::ReplayHeader& header) const;

 private:
  OnlinePlay(TForm1& form, std::unique_ptr<net::MatchLink> link);
  void End(const std::string& why, OnlineNotice notice);
  void SendChoiceIfChanged();
  bool ResultFrame();
  void Rematch();
  void StopForDesync();
  std::string WriteDesyncFiles(int32_t tick);

  TForm1& form_;
  std::unique_ptr<net::MatchLink> link_;
  std::unique_ptr<net::MatchFlow> flow_;
  struct Bout;  // the bout over the link, on the battle core
  std::unique_ptr<Bout> bout_;
  bool ended_ = false;
  OnlineNotice endNotice_;
  std::string target_;  // what a guest joins, as the page names it
  bool enteredLoadout_ = false;
  std::optional<int32_t> desyncAt_;
  bool indicator_ = true;
  uint32_t f1Seen_ = 0, lessSeen_ = 0, moreSeen_ = 0;  // key press counts read so far
  bool announced_ = false;
  int lastRollback_ = 0;
  std::array<uint8_t, 60> recentRollbacks_{};  // the last second's, by frame
  size_t boutFrames_ = 0;
  std::optional<std::pair<uint8_t, uint8_t>> sentChoice_;
  RollbackCues cues_;
  RematchPrompt prompt_;
  BoutTraceLines traceLines_;
};

}  // namespace varnel
