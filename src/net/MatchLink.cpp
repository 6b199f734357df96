/*
 * Runs one side of a two-player link over a Transport, from first contact to close. Service()
 * drives it: transport events go to OnConnected, OnPacket and OnDisconnected, then the time limits
 * are checked and an Alive is sent when due. A host goes from kWaiting straight to kConnected on
 * an accepted Hello; a guest passes through kConnecting and kHandshake until the Welcome. other_
 * names the match's peer and is 0 while there is none. Alive messages feed the silence, loss,
 * round trip and clock figures; the match's messages wait in the inbox for Receive().
 */
#include "net/MatchLink.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "net/EnetLink.h"
#include "net/EnetTransport.h"
#include "net/Greeting.h"

namespace varnel::net {

namespace {

// An Alive is soon replaced by the next one, so it travels with the inputs, and OnAlive counts the
// numbers that did not come.
Transport::Channel ChannelOf(const Message& m) {
  return std::holds_alternative<Inputs>(m) || std::holds_alternative<Alive>(m)
             ? Transport::Channel::kInputs
             : Transport::Channel::kReliable;
}

// PORT is in host byte order; the address is already in network order.
sockaddr_in6 Ipv6(const in6_addr& address, uint16_t port) {
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = address;
  a.sin6_port = htons(port);
  return a;
}

// Looks a host up: its IPv4 address as text where it has one, else its IPv6 one.
bool Resolve(const std::string& host, std::string* ipv4, std::optional<in6_addr>* ipv6) {
  addrinfo hints{};
  // Asks for both families in one lookup; the datagram hint below keeps an address from being
  // listed once per socket type.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  // The first address of each family wins, which keeps the resolver's order of preference.
  for (addrinfo* a = found; a; a = a->ai_next) {
    if (a->ai_family == AF_INET && ipv4->empty()) {
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text);
      *ipv4 = text;
    } else if (a->ai_family == AF_INET6 && !*ipv6) {
      *ipv6 = reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr;
    }
  }
  freeaddrinfo(found);
  return !ipv4->empty() || *ipv6;
}

}  // namespace

MatchLink::MatchLink(std::unique_ptr<Transport> transport, Role role, const Identity& me, int delay,
                     NowFunction now)
    : transport_(std::move(transport)),
      now_(std::move(now)),
      role_(role),
      me_(me),
      delay_(std::clamp(delay, 0, rollback::kMaxDelay)),
      phase_(role == Role::kHost ? Phase::kWaiting : Phase::kConnecting) {
  // The zero of this side's link clock. The other moments begin with it, so no silence or age is
  // counted from before the link existed.
  started_ = Now();
  lastHeard_ = lastAliveSent_ = otherStampAt_ = otherSilentAt_ = started_;
}

MatchLink::~MatchLink() = default;

// Host() and Join() both end here; a caller may bring its own transport and clock instead.
std::unique_ptr<MatchLink> MatchLink::Over(std::unique_ptr<Transport> transport, Role role,
                                           const Identity& me, int delay, NowFunction now) {
  return std::unique_ptr<MatchLink>(new MatchLink(std::move(transport), role, me, delay, std::move(now)));
}

// An IPv4 address is listened on by ENet itself, an IPv6 one through a bridge, and an empty one
// both ways. On failure ERROR gets the text and WHY, which may be null, the kind.
std::unique_ptr<MatchLink> MatchLink::Host(const std::string& address, uint16_t port, const Identity& me,
                                           int delay, std::string* error, SetupFailure* why) {
  auto failed = [why](SetupFailure f) {
    if (why) *why = f;
    return nullptr;
  };
  in6_addr v6{};
  // Only numeric IPv6 text gives 1; an empty string, a name or an IPv4 address goes to ENet as it
  // is.
  bool onIpv6 = inet_pton(AF_INET6, address.c_str(), &v6) == 1;
  // An IPv6 address alone: ENet listens on a loopback port the bridge feeds.
  auto link = onIpv6 ? EnetLink::Listen("127.0.0.1", 0, error) : EnetLink::Listen(address, port, error);
  if (!link) return failed(onIpv6 ? SetupFailure::kNetwork : SetupFailure::kPort);
  std::unique_ptr<Ipv6Bridge> bridge;
  // With no address given, both sockets can use the same port number, because the bridge opens its
  // own for IPv6 only.
  if (onIpv6 || address.empty()) {
    std::string bridgeError;
    bridge = Ipv6Bridge::ForGuests(Ipv6(onIpv6 ? v6 : in6addr_any, port), link->Port(), &bridgeError);
    // Every interface: IPv6 guests are welcome where the system has IPv6.
    if (!bridge && onIpv6) {
      *error = bridgeError;
      return failed(SetupFailure::kPort);
    }
  }
  // Read before the moves below empty both pointers. With an IPv6 address the link's own port is
  // just the loopback one, which guests cannot reach.
  const uint16_t reached = onIpv6 ? bridge->Port() : link->Port();
  auto m = Over(std::make_unique<EnetTransport>(std::move(link), std::move(bridge)), Role::kHost, me, delay);
  m->port_ = reached;
  return m;
}

// IPv4 is preferred; the bridge serves only a host without it, and then localPort is not used. The
// link comes back still connecting: the handshake runs in Service().
std::unique_ptr<MatchLink> MatchLink::Join(const std::string& host, uint16_t port, const Identity& me,
                                           std::string* error, SetupFailure* why, uint16_t localPort) {
  auto failed = [why](SetupFailure f) {
    if (why) *why = f;
    return nullptr;
  };
  std::string ipv4;
  std::optional<in6_addr> ipv6;
  if (!Resolve(host, &ipv4, &ipv6)) {
    *error = "no such host: " + host;
    return failed(SetupFailure::kNoSuchHost);
  }
  std::unique_ptr<Ipv6Bridge> bridge;
  if (ipv4.empty()) {
    bridge = Ipv6Bridge::ToHost(Ipv6(*ipv6, port), error);
    if (!bridge) return failed(SetupFailure::kNetwork);
  }
  // The bridge has to exist first, since ENet connects to the loopback port it opened.
  auto link =
      bridge ? EnetLink::Connect("127.0.0.1", bridge->Port(), error)
             : EnetLink::Connect(ipv4, port, error, localPort);
  if (!link) return failed(SetupFailure::kNetwork);
  // The delay of 0 is a placeholder until the host's Welcome brings the host's own.
  auto m = Over(std::make_unique<EnetTransport>(std::move(link), std::move(bridge)), Role::kGuest, me, 0);
  m->port_ = port;
  m->notice_ = "connecting to " + host + ":" + std::to_string(port);
  return m;
}

// One is added so that the clock starts at 1, as a stamp of 0 means none: 250 ms after the start
// reads 251. LocalTimeOf() takes the one off again.
uint32_t MatchLink::ClockMsAt(Clock::time_point t) const {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t - started_).count()) +
         1;
}

// Time since the last packet from the match's peer. Bytes that fail to decode count as a sign of
// life too, for OnPacket sets lastHeard_ before decoding.
std::chrono::milliseconds MatchLink::Silence() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Now() - lastHeard_);
}

void MatchLink::Service() {
  if (phase_ == Phase::kClosed) {
    // Still serviced, so the last words (a refusal, a leave) reach the other side.
    events_.clear();
    transport_->ReceiveAll(events_);
    return;
  }
  // The silence as it was before this poll: datagrams that queued up while
  // this side was stopped say nothing of whether the other still waits.
  if (phase_ == Phase::kConnected && Silence() > grace_) {
    // The Leave must go before End(), which lets the peer go and sets other_ to 0.
    SendTo(other_, Leave{LeaveReason::kLost});
    End(Ending::kVanished, "the other side stopped answering");
    return;
  }
  events_.clear();
  transport_->ReceiveAll(events_);
  for (Transport::Event& ev : events_) {
    switch (ev.kind) {
      case Transport::Event::Kind::kConnected:
        OnConnected(ev.peer);
        break;
      case Transport::Event::Kind::kReceived:
        OnPacket(ev.peer, ev.data);
        break;
      case Transport::Event::Kind::kDisconnected:
        OnDisconnected(ev.peer);
        break;
    }
    // An event may have ended the match; the rest of this poll is then left unhandled.
    if (phase_ == Phase::kClosed) return;
  }
  // Read after the events, so it is not earlier than the lastHeard_ they set.
  Clock::time_point now = Now();
  if (!candidates_.empty()) DropSilentCandidates(now);
  if (phase_ == Phase::kConnecting && now - started_ > kConnectLimit) {
    End(Ending::kUnreachable, "no answer from the host");
    return;
  }
  if (phase_ == Phase::kHandshake && now - lastHeard_ > kHandshakeLimit) {
    End(Ending::kVanished, "the other side stopped answering");
    return;
  }
  if (phase_ == Phase::kConnected) {
    // The other has heard nothing of this side for the grace period: it
    // gives up now, if it has not already.
    const auto theirs = std::chrono::milliseconds(otherSilentMs_) +
                        std::chrono::duration_cast<std::chrono::milliseconds>(now - otherSilentAt_);
    // The last report is aged by the time since it came: 900 ms reported 200 ms ago makes 1100 ms.
    // A report under kNoticeAfter is left out, or an ordinary gap would grow into a loss merely
    // because no newer Alive arrived.
    if (otherSilentMs_ >= kNoticeAfter.count() && theirs > grace_) {
      SendTo(other_, Leave{LeaveReason::kLost});
      End(Ending::kVanished, "the other side stopped answering");
      return;
    }
  }
  // Measured from the last one sent, so after a stall one Alive goes out, not a burst to catch up.
  if ((phase_ == Phase::kHandshake || phase_ == Phase::kConnected) && now - lastAliveSent_ >= kAliveEvery)
    SendAlive();
}

// Takes the worse of both directions, since a link can fail in one alone: this side may hear well
// while the other hears nothing.
std::optional<std::chrono::milliseconds> MatchLink::Interrupted() const {
  if (phase_ != Phase::kConnected) return std::nullopt;
  auto mine = Silence();
  // The other's report grows while it keeps saying so; it stops counting
  // once its reports stop (then this side's own silence takes over).
  auto theirs = otherSilentMs_ >= kNoticeAfter.count()
                    ? std::chrono::milliseconds(otherSilentMs_) +
                          std::chrono::duration_cast<std::chrono::milliseconds>(Now() - otherSilentAt_)
                    : std::chrono::milliseconds(0);
  auto worst = std::max(mine, theirs);
  if (worst < kNoticeAfter) return std::nullopt;
  return worst;
}

void MatchLink::SendAlive() {
  Clock::time_point now = Now();
  Alive a;
  a.seq = ++aliveSeq_;
  a.sentMs = ClockMsAt(now);
  a.echoMs = otherStamp_;
  // How long the echoed stamp lay here, which the other side subtracts so that only travel time is
  // left. Capped to fit the 16-bit field, as is the silence below.
  a.echoHeldMs = static_cast<uint16_t>(std::min<int64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now - otherStampAt_).count(), 65535));
  a.silentMs = static_cast<uint16_t>(std::min<int64_t>(Silence().count(), 65535));
  SendTo(other_, a);
  lastAliveSent_ = now;
}

void MatchLink::OnAlive(const Alive& a) {
  Clock::time_point now = Now();
  // Twenty numbers at a time: how many of them came.
  if (!lossWindowFirst_) lossWindowFirst_ = a.seq;
  ++lossWindowHeard_;
  // Sequence numbers wrap at 16 bits, and the cast keeps the count right across that: from 65530
  // to 13 is 20 numbers.
  const int expected = uint16_t(a.seq - *lossWindowFirst_) + 1;
  // A number from before the window wraps to a huge count: 119 against a first of 120 gives 65536.
  if (expected > 1000) {
    lossWindowFirst_ = a.seq;  // far off (reordered across a window): start again
    lossWindowHeard_ = 1;
  } else if (expected >= 20) {
    // If 18 of 20 came, the loss is 100 * 2 / 20 = 10 percent. Duplicates can push the heard count
    // above the expected one, hence the floor of 0.
    lossPercent_ = std::max(0, 100 * (expected - lossWindowHeard_) / expected);
    lossWindowFirst_ = uint16_t(a.seq + 1);
    lossWindowHeard_ = 0;
  }
  otherSilentMs_ = a.silentMs;
  otherSilentAt_ = now;
  if (a.sentMs != 0) {
    otherStamp_ = a.sentMs;
    otherStampAt_ = now;
  }
  if (a.echoMs == 0) return;
  // Both stamps are of this side's clock, so the two clocks need not agree: sent at 1000, held for
  // 30 and back at 1090 makes 60 ms.
  const int64_t rtt = int64_t(ClockMsAt(now)) - int64_t(a.echoMs) - int64_t(a.echoHeldMs);
  // The echoed figures come from the other side, so a negative trip or one over a minute is not
  // believed.
  if (rtt < 0 || rtt > 60000) return;
  // The first reading is taken whole; later ones count for an eighth, with 4 added to round. From
  // 60 ms, a reading of 100 gives 524 / 8 = 65.
  rttMs_ = rttMs_ < 0 ? int(rtt) : int((7 * int64_t(rttMs_) + rtt + 4) / 8);
  // The other's clock when it sent, a one-way trip ago: half the round trip.
  ClockSample sample{int(rtt), int64_t(a.sentMs) + rtt / 2 - int64_t(ClockMsAt(now))};
  // A ring: once it is full, the newest sample replaces the oldest.
  clockSamples_[clockSampleCount_++ % clockSamples_.size()] = sample;
}

// Uses the sample with the shortest round trip, because taking half the trip as one way can be
// wrong by at most that half. Empty until a first sample exists.
std::optional<MatchLink::Clock::time_point> MatchLink::LocalTimeOf(uint32_t otherMs) const {
  const ClockSample* best = nullptr;
  // Until the ring has filled, only the entries written so far are looked at.
  for (size_t i = 0; i < std::min(clockSampleCount_, clockSamples_.size()); ++i)
    if (!best || clockSamples_[i].rttMs < best->rttMs) best = &clockSamples_[i];
  if (!best) return std::nullopt;
  // With an offset of 3940, the other's 6940 is 3000 here, which is 2999 ms after started_.
  const int64_t mine = int64_t(otherMs) - best->offsetMs;
  return started_ + std::chrono::milliseconds(mine - 1);
}

// For a host a connection alone makes only a candidate, and the phase stays kWaiting until a Hello
// is accepted. A guest speaks first, with its Hello.
void MatchLink::OnConnected(uint32_t peer) {
  if (role_ == Role::kHost) {
    if (other_ != 0) {
      // A match runs: tell the newcomer why, then let it go.
      SendTo(peer, Refuse{RefuseReason::kBusy, me_.version, me_.rulesHash});
      // An empty packet lets the peer go; on the reliable channel, the refusal queued before it
      // still goes out.
      transport_->SendTo(peer, {}, Transport::Channel::kReliable);
      return;
    }
    // The link keeps its slots few; this only bounds the list should it not.
    if (candidates_.size() >= 2 * EnetLink::kMaxPeersHosted) {
      // Candidates are appended as they arrive, so the front one has waited longest.
      transport_->SendTo(candidates_.front().peer, {}, Transport::Channel::kInputs);
      candidates_.erase(candidates_.begin());
    }
    candidates_.push_back({peer, Now()});
    return;
  }
  other_ = peer;
  phase_ = Phase::kHandshake;
  // The handshake limit counts from here, not from the start of connecting.
  lastHeard_ = Now();
  SendTo(peer, Hello{me_.version, me_.rulesHash, me_.name});
}

void MatchLink::OnPacket(uint32_t peer, const std::vector<uint8_t>& data) {
  // A packet from a peer not in the match is dropped before the codec.
  if (peer != other_) {
    if (role_ == Role::kHost && phase_ == Phase::kWaiting) return OnCandidatePacket(peer, data);
    return;
  }
  lastHeard_ = Now();
  DropReason why{};
  std::optional<Message> m = PacketCodec::Decode(data, window_, &why);
  if (!m) {
    drops_.Add(why);
    return;
  }
  // Taken before the phase is looked at: the host's first Alive goes by another channel than its
  // Welcome and may overtake it.
  if (const auto* alive = std::get_if<Alive>(&*m)) {
    OnAlive(*alive);
    return;
  }
  if (phase_ == Phase::kHandshake) {
    Handshake(*m);
    return;
  }
  // A repeated greeting changes nothing once connected, so the delay and name stay as agreed.
  if (std::holds_alternative<Hello>(*m) || std::holds_alternative<Welcome>(*m)) return;
  // Only a refused weapon ends the match here. A guest that refuses the Welcome also lets the host
  // go, and that disconnect ends the link.
  if (const auto* refuse = std::get_if<Refuse>(&*m)) {
    if (refuse->reason == RefuseReason::kWeapon)
      End(Ending::kChoiceRefused, "the other side refused this side's weapon: its game does not have it");
    return;
  }
  if (const auto* leave = std::get_if<Leave>(&*m)) {
    otherLeave_ = leave->reason;
    if (leave->reason == LeaveReason::kLost) {
      End(Ending::kVanished, "the other side stopped answering");
      return;
    }
    End(Ending::kLeft, leave->reason == LeaveReason::kBackToPage
                           ? "the other side went back to the online page"
                       : leave->reason == LeaveReason::kDesync ? "the other side found the games differ"
                                                               : "the other side ended the match");
    return;
  }
  // When the owner does not keep up, the newest messages are dropped and those already waiting
  // stay.
  if (inbox_.size() < kInboxLimit) inbox_.push_back(std::move(*m));
}

// A waiting host's peer that has not been greeted: its Hello decides. Any
// other message, or bytes that are none, are a stranger's and cost nothing.
void MatchLink::OnCandidatePacket(uint32_t peer, const std::vector<uint8_t>& data) {
  auto it = std::find_if(candidates_.begin(), candidates_.end(),
                         [peer](const Candidate& c) { return c.peer == peer; });
  // A peer that is not on the list gets the default verdict, kNothing, so past the next line the
  // iterator is valid.
  const Greeting g = it != candidates_.end() ? Greeting::Of(data, me_) : Greeting{};
  if (g.verdict == Greeting::Verdict::kNothing) return;
  // Erased before the loop below, which would otherwise tell the accepted guest that the host is
  // busy.
  candidates_.erase(it);
  if (g.verdict == Greeting::Verdict::kRefuse) {
    SendTo(peer, Refuse{g.reason, me_.version, me_.rulesHash});
    transport_->SendTo(peer, {}, Transport::Channel::kReliable);
    lastRefusal_ = g.reason == RefuseReason::kVersion ? Ending::kVersion : Ending::kRules;
    refusedVersion_ = g.hello.version;
    Note("refused a guest: " + Mismatch(lastRefusal_, g.hello.version) + "; still waiting");
    return;
  }
  // The host is connected from here on, without waiting for the guest's answer to the Welcome.
  other_ = peer;
  lastHeard_ = Now();
  otherName_ = g.hello.name;
  phase_ = Phase::kConnected;
  notice_.clear();
  SendTo(other_, Welcome{me_.version, me_.rulesHash, uint8_t(delay_), me_.name});
  // Its first clock figures at once (and the transport knows the match's peer).
  SendAlive();
  // The others arrived too late.
  for (const Candidate& c : candidates_) {
    SendTo(c.peer, Refuse{RefuseReason::kBusy, me_.version, me_.rulesHash});
    transport_->SendTo(c.peer, {}, Transport::Channel::kReliable);
  }
  candidates_.clear();
}

// Only an accepted or refused Hello takes a candidate off the list earlier. Other packets do not
// renew its time, so a peer that sends nothing but noise goes as well.
void MatchLink::DropSilentCandidates(Clock::time_point now) {
  for (size_t i = 0; i < candidates_.size();) {
    if (now - candidates_[i].since <= kGreetingLimit) {
      ++i;
      continue;
    }
    transport_->SendTo(candidates_[i].peer, {}, Transport::Channel::kInputs);
    candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(i));
    Note("dropped a peer that said nothing for " +
         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kGreetingLimit).count()) +
         " s; still waiting");
  }
}

// A line for the host, a few a second at most; the rest are counted.
void MatchLink::Note(std::string line) {
  const Clock::time_point now = Now();
  if (now - notedSince_ >= std::chrono::seconds(1)) {
    // The count is told when a later note opens a new second, not by a timer.
    if (notesLost_ > 0)
      notes_.push_back(std::to_string(notesLost_) + " more peers were refused or dropped; still waiting");
    notedSince_ = now;
    notedCount_ = 0;
    notesLost_ = 0;
  }
  if (notedCount_ < kNotesKept) {
    ++notedCount_;
    notes_.push_back(std::move(line));
  } else {
    ++notesLost_;
  }
}

// Each line is handed out once. Taking them does not reset the count for the current second, so
// frequent calls do not let more through.
std::vector<std::string> MatchLink::TakeNotes() {
  return std::exchange(notes_, {});
}

std::string MatchLink::Mismatch(Ending ending, uint16_t version) const {
  if (ending == Ending::kVersion)
    return "the other side speaks protocol " + std::to_string(version) + ", this game " +
           std::to_string(me_.version);
  return "the other side's game rules differ from this game's (another build)";
}

// The guest's side: the host's Welcome, or its refusal. (The host checks a
// Hello in OnCandidatePacket.)
void MatchLink::Handshake(const Message& m) {
  if (const auto* refuse = std::get_if<Refuse>(&m)) {
    otherVersion_ = refuse->version;
    if (refuse->reason == RefuseReason::kBusy)
      End(Ending::kBusy, "the host is already in a match");
    else
      End(refuse->reason == RefuseReason::kVersion ? Ending::kVersion : Ending::kRules,
          Mismatch(refuse->reason == RefuseReason::kVersion ? Ending::kVersion : Ending::kRules,
                   refuse->version));
    return;
  }
  const auto* welcome = std::get_if<Welcome>(&m);
  // Any other message that comes before the Welcome is dropped, not kept for later.
  if (!welcome) return;
  delay_ = welcome->delay;
  // The guest checks the host in its turn, again with the version before the rules.
  Ending bad = welcome->version != me_.version       ? Ending::kVersion
               : welcome->rulesHash != me_.rulesHash ? Ending::kRules
                                                     : Ending::kNone;
  if (bad != Ending::kNone) {
    otherVersion_ = welcome->version;
    SendTo(other_, Refuse{bad == Ending::kVersion ? RefuseReason::kVersion : RefuseReason::kRules,
                          me_.version, me_.rulesHash});
    End(bad, Mismatch(bad, welcome->version));
    return;
  }
  otherName_ = welcome->name;
  phase_ = Phase::kConnected;
  notice_.clear();
}

void MatchLink::OnDisconnected(uint32_t peer) {
  std::erase_if(candidates_, [peer](const Candidate& c) { return c.peer == peer; });
  // After End() other_ is 0, so the disconnect that follows this side's own goodbye does not
  // replace the ending already recorded.
  if (peer != other_) return;
  if (phase_ == Phase::kConnecting || (role_ == Role::kGuest && phase_ == Phase::kHandshake))
    End(Ending::kUnreachable, "the host did not let this game in");
  else
    End(Ending::kVanished, "the other side closed the link");
}

// The match is over on this side; what is queued still goes out.
void MatchLink::End(Ending ending, const std::string& notice) {
  // What came before the end stays readable: a desync report, say, that
  // arrived together with the leave.
  ending_ = ending;
  notice_ = notice;
  // Has to come before other_ is cleared, as it needs the peer's number.
  if (other_ != 0) transport_->SendTo(other_, {}, Transport::Channel::kReliable);
  other_ = 0;
  otherName_.clear();
  phase_ = Phase::kClosed;
}

// The first ending stands: once closed, another call changes neither the ending nor the notice.
void MatchLink::Close(LeaveReason reason) {
  if (phase_ == Phase::kClosed) return;
  if (other_ != 0) SendTo(other_, Leave{reason});
  End(Ending::kLocal, "the match was ended here");
}

// Like Close(), but for an owner that has itself judged the other side lost: both sides then
// record kVanished.
void MatchLink::GiveUp() {
  if (phase_ == Phase::kClosed) return;
  if (other_ != 0) SendTo(other_, Leave{LeaveReason::kLost});
  End(Ending::kVanished, "the other side stopped answering");
}

// The other side reads this refusal as kChoiceRefused, while this side keeps kBadChoice and the
// text of what was chosen. Does nothing unless connected.
void MatchLink::RefuseChoice(const std::string& what) {
  if (phase_ != Phase::kConnected) return;
  badChoice_ = what;
  SendTo(other_, Refuse{RefuseReason::kWeapon, me_.version, me_.rulesHash});
  End(Ending::kBadChoice, "the other side chose a weapon this game does not have (" + what + ")");
}

// Still yields messages after the close, since End() leaves the inbox alone.
std::optional<Message> MatchLink::Receive() {
  if (inbox_.empty()) return std::nullopt;
  Message m = std::move(inbox_.front());
  inbox_.pop_front();
  return m;
}

// Outside kConnected the message is silently dropped, not queued for later.
void MatchLink::Send(const Message& message) {
  if (phase_ != Phase::kConnected) return;
  SendTo(other_, message);
}

void MatchLink::SendTo(uint32_t peer, const Message& message) {
  std::vector<uint8_t> bytes = PacketCodec::Encode(message);
  transport_->SendTo(peer, bytes, ChannelOf(message));
}

}  // namespace varnel::net
