#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/EnetLink.h"
#include "net/Ipv6Bridge.h"
#include "net/Messages.h"
#include "net/PacketCodec.h"

namespace varnel::net {

// Who this side is, as the handshake tells the other.
struct Identity {
  uint16_t version = kProtocolVersion;
  uint64_t rulesHash = 0;  // a hash of the game's rules: two builds must agree
  std::string name;        // the player's name from its settings
};

// The link of one match between a host and a guest: the handshake (protocol
// version and rules hash; a mismatch ends it on both sides with a message),
// refusing a second guest while a match runs, the liveness watch (a peer
// silent for kSilenceLimit is gone) and decoding every packet through the
// one codec, with drops counted. The loadout and the bout read and write
// messages through it.
//
// A waiting host is open to strangers, so none of them can end its waiting:
// every peer that connects is a candidate until its Hello is checked; one
// of another protocol or other rules is refused (told why), one that says
// nothing within kGreetingLimit is dropped, and the host waits on. The first
// candidate whose Hello fits is the match's guest. What befell the others is
// kept as lines for the host to show (TakeNotes).
class MatchLink {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kSilenceLimit = std::chrono::milliseconds(2500);
  static constexpr auto kAliveEvery = std::chrono::milliseconds(100);
  static constexpr auto kConnectLimit = std::chrono::milliseconds(5000);
  static constexpr size_t kInboxLimit = 256;
  static constexpr auto kGreetingLimit = std::chrono::milliseconds(2000);
  // How long one Service may spend reading: a flood is read away (and what
  // is left is dropped by the system) without costing the frame.
  static constexpr auto kReadBudget = std::chrono::milliseconds(4);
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

  // Polls the link: connections, the handshake, liveness, and incoming
  // messages into the inbox. Call once per frame.
  void Service();
  std::optional<Message> Receive();
  void Send(const Message& message);
  // Ends the match for both sides with a reason the other is told.
  void Close(LeaveReason reason);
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

  Role GetRole() const { return role_; }
  Phase GetPhase() const { return phase_; }
  Ending GetEnding() const { return ending_; }
  // The newest message worth showing: why the match ended.
  const std::string& Notice() const { return notice_; }
  // With kVersion: the protocol the other side speaks. With kLeft: why it left.
  uint16_t OtherVersion() const { return otherVersion_; }
  LeaveReason OtherLeave() const { return otherLeave_; }
  int Delay() const { return delay_; }
  const std::string& OtherName() const { return otherName_; }
  int RoundTripMs() const;
  // The port guests reach this host on.
  uint16_t Port() const { return bridgeOnly_ ? bridge_->Port() : link_->Port(); }
  const DropCounts& Drops() const { return drops_; }

 private:
  MatchLink(std::unique_ptr<EnetLink> link, Role role, const Identity& me, int delay);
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
  void Handshake(const Message& m);
  void End(Ending ending, const std::string& notice);
  void SendTo(uint32_t peer, const Message& message);
  std::string Mismatch(Ending ending, uint16_t version) const;

  void Pump(Clock::time_point until) {
    if (bridge_) bridge_->Pump(until);
  }

  std::unique_ptr<EnetLink> link_;
  std::unique_ptr<Ipv6Bridge> bridge_;  // IPv6 peers, when there may be any
  bool bridgeOnly_ = false;             // hosting on an IPv6 address alone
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
  std::vector<Candidate> candidates_;  // a waiting host's peers not yet greeted
  std::vector<std::string> notes_;
  Clock::time_point notedSince_;  // the second the lines are counted in
  size_t notedCount_ = 0;
  int64_t notesLost_ = 0;  // lines beyond kNotesKept a second, told as a count
  Clock::time_point started_;
  Clock::time_point lastHeard_;
  Clock::time_point lastSent_;
};

}  // namespace varnel::net
