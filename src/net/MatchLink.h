#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/Messages.h"
#include "net/PacketCodec.h"
#include "net/Transport.h"

namespace varnel::net {

// Who this side is, as the handshake tells the other.
struct Identity {
  uint16_t version = kProtocolVersion;
  uint64_t rulesHash = 0;  // a hash of the game's rules: two builds must agree
  std::string name;        // the player's name from its settings
};

// The link of one match between a host and a guest, over a Transport: the
// handshake (protocol version and rules hash; a mismatch ends it on both
// sides with a message), refusing a second guest while a match runs, the
// link's clock (round trip, the other's clock, loss) and its liveness, and
// decoding every packet through the one codec, with drops counted. The
// loadout and the bout read and write messages through it.
//
// A waiting host is open to strangers, so none of them can end its waiting:
// every peer that connects is a candidate until its Hello is checked; one
// of another protocol or other rules is refused (told why), one that says
// nothing within kGreetingLimit is dropped, and the host waits on. The first
// candidate whose Hello fits is the match's guest. What befell the others is
// kept as lines for the host to show (TakeNotes).
//
// Liveness: a side not heard for kNoticeAfter, or one that says it hears
// nothing of this one, makes the link Interrupted(); after the grace period
// (10 s unless set) this side gives up, tells the other if it still can, and
// the match ends. The silence is measured before the datagrams that queued
// up meanwhile are read, so a side that was itself stopped for longer than
// the grace period knows at once that the other has given up.
class MatchLink {
 public:
  using Clock = std::chrono::steady_clock;
  using NowFunction = std::function<Clock::time_point()>;
  static constexpr auto kNoticeAfter = std::chrono::milliseconds(250);
  static constexpr auto kDefaultGrace = std::chrono::seconds(10);
  static constexpr auto kHandshakeLimit = std::chrono::milliseconds(2500);
  static constexpr auto kAliveEvery = std::chrono::milliseconds(100);
  static constexpr auto kConnectLimit = std::chrono::milliseconds(5000);
  static constexpr size_t kInboxLimit = 256;
  static constexpr auto kGreetingLimit = std::chrono::milliseconds(2000);
  static constexpr size_t kNotesKept = 4;  // lines a second

  enum class Role { kHost, kGuest };
  enum class Phase { kWaiting, kConnecting, kHandshake, kConnected, kClosed };
  enum class Ending {
    kNone,
    kVersion,
    kRules,
    kBusy,
    kUnreachable,
    kVanished,
    kLeft,
    kLocal,
    kBadChoice,      // the other side chose a weapon this game does not have
    kChoiceRefused,  // the other side refused this side's weapon
  };
  // Why Host or Join could not start, for a message in the player's words.
  enum class SetupFailure { kNone, kPort, kNoSuchHost, kNetwork };

  // Hosts on PORT at ADDRESS: empty means every interface, IPv4 and IPv6.
  static std::unique_ptr<MatchLink> Host(const std::string& address, uint16_t port, const Identity& me,
                                         int delay, std::string* error, SetupFailure* why = nullptr);
  // Joins HOST:PORT; HOST is an IPv4 or IPv6 address or a name to look up
  // (IPv4 preferred where it has both).
  static std::unique_ptr<MatchLink> Join(const std::string& host, uint16_t port, const Identity& me,
                                         std::string* error, SetupFailure* why = nullptr,
                                         uint16_t localPort = 0);
  // A link over any transport: a guest says Hello once the transport says
  // it is connected. NOW is the clock (the steady clock unless given).
  static std::unique_ptr<MatchLink> Over(std::unique_ptr<Transport> transport, Role role, const Identity& me,
                                         int delay, NowFunction now = {});
  ~MatchLink();

  // Polls the link: connections, the handshake, liveness, and incoming
  // messages into the inbox. Call once per frame.
  void Service();
  std::optional<Message> Receive();
  void Send(const Message& message);
  // Ends the match for both sides with a reason the other is told.
  void Close(LeaveReason reason);
  // This side waited long enough (the bout had no usable input for the
  // grace period): tells the other and ends as if it had vanished.
  void GiveUp();
  // Ends the match because the other side's choice is not one this game
  // has: it is told so, and `what` (the choice) goes in this side's notice.
  void RefuseChoice(const std::string& what);
  // A waiting host's last refusal of a guest whose game does not fit: kVersion
  // (RefusedVersion: the protocol it spoke) or kRules; kNone if none yet.
  Ending LastRefusal() const { return lastRefusal_; }
  uint16_t RefusedVersion() const { return refusedVersion_; }
  // With kBadChoice: the choice refused, as "category C, index I".
  const std::string& BadChoice() const { return badChoice_; }
  // Lines about peers refused or dropped while waiting, oldest first, once.
  std::vector<std::string> TakeNotes();

  // Where bout messages must fall to be taken.
  void SetWindow(const DecodeWindow& window) { window_ = window; }
  void SetGrace(std::chrono::milliseconds grace) { grace_ = grace; }
  std::chrono::milliseconds Grace() const { return grace_; }

  // While connected: how long the link has been interrupted (this side
  // hears nothing, or the other says it hears nothing), once that is
  // kNoticeAfter or more.
  std::optional<std::chrono::milliseconds> Interrupted() const;

  Role GetRole() const { return role_; }
  Phase GetPhase() const { return phase_; }
  Ending GetEnding() const { return ending_; }
  // The newest message worth showing: why the match ended.
  const std::string& Notice() const { return notice_; }
  // With kVersion: the protocol the other side speaks. With kLeft: why it left.
  uint16_t OtherVersion() const { return otherVersion_; }
  LeaveReason OtherLeave() const { return otherLeave_; }
  // The host's input delay, from its page (the guest learns it in Welcome).
  int Delay() const { return delay_; }
  const std::string& OtherName() const { return otherName_; }
  // The measured round trip (0 until measured).
  int RoundTripMs() const { return rttMs_ < 0 ? 0 : rttMs_; }
  bool RoundTripKnown() const { return rttMs_ >= 0; }
  // The share of the other's packets lost on the way here, in per cent, over
  // the last two seconds or so (its Alive messages, numbered, tell).
  int LossPercent() const { return lossPercent_; }
  // The port guests reach this host on.
  uint16_t Port() const { return port_; }
  const DropCounts& Drops() const { return drops_; }

  // The link's clock: now, this side's milliseconds, and where a moment of
  // the other side's clock falls here (once the other's clock is known).
  Clock::time_point Now() const { return now_ ? now_() : Clock::now(); }
  uint32_t ClockMs() const { return ClockMsAt(Now()); }
  std::optional<Clock::time_point> LocalTimeOf(uint32_t otherMs) const;

 private:
  MatchLink(std::unique_ptr<Transport> transport, Role role, const Identity& me, int delay, NowFunction now);
  struct Candidate {
    uint32_t peer;
    Clock::time_point since;
  };

  void OnConnected(uint32_t peer);
  void OnCandidatePacket(uint32_t peer, const std::vector<uint8_t>& data);
  void DropSilentCandidates(Clock::time_point now);
  void Note(std::string line);
  void OnPacket(uint32_t peer, const std::vector<uint8_t>& data);
  void OnDisconnected(uint32_t peer);
  void OnAlive(const Alive& a);
  void Handshake(const Message& m);
  void End(Ending ending, const std::string& notice);
  void SendTo(uint32_t peer, const Message& message);
  void SendAlive();
  std::string Mismatch(Ending ending, uint16_t version) const;
  uint32_t ClockMsAt(Clock::time_point t) const;
  std::chrono::milliseconds Silence() const;

  std::unique_ptr<Transport> transport_;
  NowFunction now_;
  uint16_t port_ = 0;
  Role role_;
  Identity me_;
  int delay_;
  Phase phase_;
  Ending ending_ = Ending::kNone;
  std::string notice_;
  std::string otherName_;
  std::string badChoice_;
  Ending lastRefusal_ = Ending::kNone;
  uint16_t refusedVersion_ = 0;
  uint16_t otherVersion_ = 0;
  LeaveReason otherLeave_ = LeaveReason::kQuit;
  uint32_t other_ = 0;  // the peer of the match, once connected
  DecodeWindow window_;
  DropCounts drops_;
  std::deque<Message> inbox_;
  std::vector<Transport::Event> events_;
  std::vector<Candidate> candidates_;  // a waiting host's peers not yet greeted
  std::vector<std::string> notes_;
  Clock::time_point notedSince_;  // the second the lines are counted in
  size_t notedCount_ = 0;
  int64_t notesLost_ = 0;  // lines beyond kNotesKept a second, told as a count
  std::chrono::milliseconds grace_ = kDefaultGrace;
  Clock::time_point started_;
  Clock::time_point lastHeard_;
  Clock::time_point lastAliveSent_;
  // The clock: the other's newest stamp and when it came (to echo), the
  // round trip smoothed, and the other's clock less this side's, taken from
  // the quickest of the recent round trips.
  uint32_t otherStamp_ = 0;
  Clock::time_point otherStampAt_;
  int rttMs_ = -1;
  struct ClockSample {
    int rttMs = -1;
    int64_t offsetMs = 0;
  };
  std::array<ClockSample, 16> clockSamples_{};
  size_t clockSampleCount_ = 0;
  uint16_t aliveSeq_ = 0;
  std::optional<uint16_t> lossWindowFirst_;
  int lossWindowHeard_ = 0;
  int lossPercent_ = 0;
  // How long the other said it has heard nothing of this side, and when.
  uint16_t otherSilentMs_ = 0;
  Clock::time_point otherSilentAt_;
};

}  // namespace varnel::net
