#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "reach/RoomPath.h"
#include "app/BoutTraceLines.h"
#include "app/RematchPrompt.h"
#include "app/RollbackCues.h"
#include "app/OnlineNotice.h"
#include "battle/Battle.h"
#include "match/Match.h"
#include "reach/PathFinder.h"
#include "screens/OnlineView.h"
#include "platform/KeyPresses.h"

namespace varnel {

class TForm1;
namespace net {
class MatchLink;
class MatchFlow;
}  // namespace net
namespace replay {
struct ReplayHeader;
}  // namespace replay

// What an online match asks of the screens around it: it switches no screen
// and writes no record itself, it says what happened.
class OnlineScreens {
 public:
  virtual ~OnlineScreens() = default;
  virtual uint8_t CurrentScreen() const = 0;
  // Whether the bout shown is decided (its result shows).
  virtual bool BoutDecided() const = 0;
  // Connected: the loadout, where this side edits its own record only.
  virtual void EnterOnlineLoadout(bool ownIsPlayer2) = 0;
  // This side's record (category, index), and the other's choice.
  virtual std::pair<uint8_t, int8_t> OwnChoice(int ownSide) const = 0;
  virtual void OtherChose(int otherSide, uint8_t category, int8_t index) = 0;
  // Both are ready: the bout.
  virtual void StartOnlineBout() = 0;
  // Both asked for a rematch: the loadout again with both records as they were.
  virtual void OnlineRematch(bool ownIsPlayer2) = 0;
  // The match is over: the title's online page.
  virtual void OnlineEnded() = 0;
};

// Online play as the form runs it: the match's link and flow, the loadout
// (this side edits its own record only, the host player 1, the guest player 2;
// Start makes it ready; the other's choice fills the other record), the
// bout, stepped through the rollback session, and its result, where both
// must ask for a rematch to play again from the loadout. When the match ends
// (the other left, went back or vanished, a desync, Escape) it says why on
// standard error and the screens go back to the title, whose online page
// then says it too. On a desync it leaves this side's replay and trace of
// the bout beside the settings.
class OnlinePlay : public BoutDriver, public OnlineView {
 public:
  // Null when it cannot start: *error says why for standard error, *failure
  // for the online page.
  static std::unique_ptr<OnlinePlay> Host(TForm1& form, OnlineScreens& screens, int port, int delay,
                                          std::string* error, OnlineNotice* failure = nullptr);
  static std::unique_ptr<OnlinePlay> Join(TForm1& form, OnlineScreens& screens, const std::string& host,
                                          int port, int delay, std::string* error,
                                          OnlineNotice* failure = nullptr, uint16_t localPort = 0);
  ~OnlinePlay() override;

  // Every frame, before the screen's own work.
  void Frame();
  // The loadout's Start: this side is ready.
  void Ready() override;
  // The battle screen's step: this side's own controls in (as the match
  // read them), the bout's state as this side knows it in the form, the
  // cues to start out.
  StepEvents Step(const TickInput& read) override;

  bool IsHost() const;
  bool Active() const;
  // Waiting for a guest or connecting, the loadout not reached yet.
  bool Pending() const { return !ended_ && !enteredLoadout_; }
  // The online page's status line: the link's state, or why the match ended.
  OnlineNotice Status() const;
  // The loadout: whether each side's choice is fixed, whether the other's
  // has come, and the other player's name.
  bool OwnReady() const override;
  bool OtherChosen() const override;
  bool OtherReady() const override;
  std::string OtherName() const override;
  int RoundTripMs() const override;
  // The bout's indicator (shown from the start, F1 hides it): ping, delay,
  // this side's frame advantage, rollback now and the worst of the last
  // second, loss.
  std::string IndicatorLine() const override;
  std::optional<int> InterruptedSecondsLeft() const override;
  std::string DelayLine() const override;
  std::string SuggestionLine() const override;
  // The trace's "net" value.
  std::string TraceJson() const;
  // A trace line of this tick, kept while a bout runs (see BoutTraceLines).
  void KeepTraceLine(std::string line);
  // The result screen's line: the keys, who waits for whom.
  std::string ResultLine() const override;
  // The room the match came through: kept while the match lives (its
  // router mapping), closed at the lobby when it ends.
  void KeepRoom(reach::RoomHandle room, reach::PathKind kind);
  std::string PathWords() const override;

 private:
  OnlinePlay(TForm1& form, OnlineScreens& screens, std::unique_ptr<net::MatchLink> link);
  void End(const std::string& why, OnlineNotice notice);
  void SendChoiceIfChanged();
  bool ResultFrame();
  void Rematch();
  void StopForDesync();
  std::string WriteDesyncFiles(int32_t tick);

  TForm1& form_;
  OnlineScreens& screens_;
  std::unique_ptr<net::MatchLink> link_;
  std::unique_ptr<net::MatchFlow> flow_;
  struct Bout;  // the bout over the link, on the battle core
  std::unique_ptr<Bout> bout_;
  bool ended_ = false;
  OnlineNotice endNotice_;
  std::string target_;  // what a guest joins, as the page names it
  bool enteredLoadout_ = false;
  bool indicator_ = true;
  platform::KeyPresses presses_;
  bool announced_ = false;
  int lastRollback_ = 0;
  std::array<uint8_t, 60> recentRollbacks_{};  // the last second's, by frame
  size_t boutFrames_ = 0;
  std::optional<std::pair<uint8_t, uint8_t>> sentChoice_;
  RollbackCues cues_;
  reach::RoomHandle room_;
  std::optional<reach::PathKind> path_;
  RematchPrompt prompt_;
  BoutTraceLines traceLines_;
};

}  // namespace varnel
