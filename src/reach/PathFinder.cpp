#include "reach/PathFinder.h"

#include <algorithm>

#include "lobby/LobbyCodec.h"

namespace varnel::reach {

namespace {

// A probe: "VP", version 1, kind (1 asks, 2 answers), the room code, the
// sender's place (255 the host), whether the sender holds a router mapping,
// and a nonce the answer echoes.
constexpr size_t kProbeBytes = 16;
constexpr uint8_t kAsk = 1, kAnswer = 2;
constexpr int kLobbyResendMs = 500;
constexpr int kProbeEveryMs = 100;

}  // namespace

const char* PathKindName(PathKind k) {
  switch (k) {
    case PathKind::kDirect:
      return "direct";
    case PathKind::kMapped:
      return "mapped";
    case PathKind::kPunched:
      return "punched";
    default:
      return "relayed";
  }
}

PathFinder::PathFinder(Config config, Send send)
    : config_(std::move(config)), send_(std::move(send)), code_(config_.code) {
  lobbyNonce_ = config_.nonce;
}

bool PathFinder::IsProbe(std::span<const uint8_t> d) {
  return d.size() == kProbeBytes && d[0] == 'V' && d[1] == 'P' && d[2] == 1;
}

std::vector<uint8_t> PathFinder::Probe(uint8_t kind, uint32_t nonce) const {
  std::vector<uint8_t> p = {'V', 'P', 1, kind};
  for (size_t i = 0; i < 6; ++i) p.push_back(i < code_.size() ? uint8_t(code_[i]) : 0);
  p.push_back(myIndex_);
  p.push_back(config_.haveMapping ? 1 : 0);
  for (int i = 0; i < 4; ++i) p.push_back(uint8_t(nonce >> (8 * i)));
  return p;
}

void PathFinder::SendLobby(const lobby::LobbyMessage& m) {
  send_(config_.lobby, lobby::LobbyCodec::Encode(m));
}

void PathFinder::SetMapping(const lobby::Endpoint& external) {
  config_.haveMapping = true;
  bool told = false;
  for (size_t i = 0; i < 4; ++i) told = told || external.address[i] != 0;
  if (told) config_.ownCandidates.insert(config_.ownCandidates.begin(), external);
  if (config_.ownCandidates.size() > lobby::kMaxCandidates)
    config_.ownCandidates.resize(lobby::kMaxCandidates);
  if (joined_) {
    auto role = config_.role == Role::kGuest ? lobby::Role::kGuest : lobby::Role::kSpectator;
    SendLobby(lobby::Join{lobbyNonce_, code_, role, config_.ownCandidates});
  }
}

void PathFinder::CloseRoom() {
  if (config_.role == Role::kHost && !code_.empty() && token_ != 0)
    SendLobby(lobby::Close{lobbyNonce_, code_, token_});
}

void PathFinder::Step(int64_t nowMs) {
  if (!failure_.empty()) return;
  if (startMs_ < 0) startMs_ = nowMs;
  bool lobbyDue = nowMs - lastLobbyMs_ >= kLobbyResendMs;
  if (lastAnswerMs_ < 0 && nowMs - startMs_ >= config_.lobbyBoundMs) {
    failure_ = "no answer from the lobby at " + config_.lobby.ToString();
    return;
  }
  if (lobbyDue) {
    lastLobbyMs_ = nowMs;
    if (config_.role == Role::kHost) {
      if (token_ == 0)
        SendLobby(lobby::Create{lobbyNonce_, config_.ownCandidates});
      else {
        // From the first peer still without a path, whose candidates may have grown.
        size_t from = 0;
        while (from < peers_.size() && (peers_[from].chosen || peers_[from].gaveUp)) ++from;
        SendLobby(lobby::Poll{lobbyNonce_, code_, token_, uint8_t(from)});
      }
    } else if (!joined_) {
      auto role = config_.role == Role::kGuest ? lobby::Role::kGuest : lobby::Role::kSpectator;
      SendLobby(lobby::Join{lobbyNonce_, code_, role, config_.ownCandidates});
    }
  }
  if (turn_) {
    turn_->Step(nowMs);
    if (turn_->state() == TurnClient::State::kAllocated && !relayTold_) {
      for (const PeerPath& p : peers_)
        for (const lobby::Endpoint& c : p.candidates) turn_->Permit(c);
      if (turn_->Permitted()) {
        // The relayed address goes first: the lobby keeps four of ours.
        relayTold_ = true;
        std::vector<lobby::Endpoint> own = config_.ownCandidates;
        own.insert(own.begin(), turn_->Relayed());
        if (own.size() > lobby::kMaxCandidates) own.resize(lobby::kMaxCandidates);
        config_.ownCandidates = own;
        auto role = config_.role == Role::kGuest ? lobby::Role::kGuest : lobby::Role::kSpectator;
        SendLobby(lobby::Join{lobbyNonce_, code_, role, own});
      }
    }
  }
  for (PeerPath& p : peers_) Punch(p, nowMs);
}

bool PathFinder::IsRelayCandidate(const lobby::Endpoint& e) const {
  return relay_ && e.address == relay_->server.address;
}

void PathFinder::SendRelayed(const lobby::Endpoint& peer, std::span<const uint8_t> data) {
  if (turn_) turn_->SendTo(peer, data);
}

void PathFinder::ReleaseRelay() {
  if (turn_) turn_->Release();
}

void PathFinder::Punch(PeerPath& peer, int64_t nowMs) {
  int64_t elapsed = nowMs - peer.startedMs;
  if (peer.chosen) {
    // Found before they knew of us (the host polls twice a second): keep
    // asking on the path until they do, so that they learn it too.
    if (!peer.askedBy && elapsed < config_.punchBoundMs * 2 && nowMs - peer.lastProbeMs >= kProbeEveryMs) {
      peer.lastProbeMs = nowMs;
      std::vector<uint8_t> probe = Probe(kAsk, config_.nonce);
      if (peer.viaRelay)
        turn_->SendTo(*peer.chosen, probe);
      else
        send_(*peer.chosen, probe);
    }
    return;
  }
  if (peer.gaveUp) return;
  if (elapsed >= config_.punchBoundMs) peer.directGaveUp = true;
  // The relay gets as long again; without one there is nothing to wait for.
  bool relayLeft = relay_.has_value();
  if (elapsed >= config_.punchBoundMs * (relayLeft ? 2 : 1)) {
    peer.gaveUp = true;
    return;
  }
  // Every 100 ms to every candidate at once; the first answer wins. A relayed
  // candidate only once no direct one answered in time.
  if (nowMs - peer.lastProbeMs < kProbeEveryMs) return;
  peer.lastProbeMs = nowMs;
  std::vector<uint8_t> probe = Probe(kAsk, config_.nonce);
  for (const lobby::Endpoint& c : peer.candidates)
    if (!IsRelayCandidate(c) || peer.directGaveUp) send_(c, probe);
}

bool PathFinder::Receive(const lobby::Endpoint& from, std::span<const uint8_t> d, int64_t nowMs) {
  if (turn_ && from == turn_->Server() && TurnClient::IsStun(d)) {
    auto delivery = turn_->Receive(d, nowMs);
    if (delivery && IsProbe(delivery->data))
      AnswerProbe(delivery->peer, delivery->data, nowMs, true);
    else if (delivery && onRelayed_)
      onRelayed_(delivery->peer, delivery->data);
    return true;
  }
  if (IsProbe(d)) {
    AnswerProbe(from, d, nowMs, false);
    return true;
  }
  if (!(from == config_.lobby)) return false;
  auto m = lobby::LobbyCodec::Decode(d);
  if (!m) return true;  // from the lobby's address, but not a message: dropped
  lastAnswerMs_ = nowMs;
  if (auto* r = std::get_if<lobby::Refused>(&*m)) {
    if (r->nonce != lobbyNonce_) return true;
    static const char* kWhy[] = {"",
                                 "no room has that code (or it expired)",
                                 "the room is full",
                                 "the lobby is full",
                                 "this address hosts too many rooms",
                                 "the room is not ours"};
    failure_ = std::string("the lobby refused: ") + kWhy[size_t(r->reason) % 6];
  } else if (auto* room = std::get_if<lobby::Room>(&*m)) {
    if (room->nonce != lobbyNonce_ || config_.role != Role::kHost) return true;
    code_ = room->code;
    token_ = room->token;
    seen_ = room->seen;
    relay_ = config_.useRelay ? room->relay : std::nullopt;
    lastLobbyMs_ = -1'000'000;  // poll at once
  } else if (auto* joined = std::get_if<lobby::Joined>(&*m)) {
    if (joined->nonce != lobbyNonce_ || joined_) return true;
    joined_ = true;
    myIndex_ = joined->index;
    seen_ = joined->seen;
    relay_ = config_.useRelay ? joined->relay : std::nullopt;
    if (relay_ && relay_->server.family == 4)
      turn_ = std::make_unique<TurnClient>(relay_->server, relay_->username, relay_->password, send_,
                                           uint64_t(config_.nonce) * 0x9e3779b97f4a7c15ull);
    PeerPath host;
    host.index = 255;
    host.candidates = joined->host;
    host.startedMs = nowMs;
    peers_.push_back(host);
    Punch(peers_.back(), nowMs);
  } else if (auto* peers = std::get_if<lobby::Peers>(&*m)) {
    if (peers->nonce != lobbyNonce_) return true;
    for (const lobby::PeerEntry& e : peers->peers) {
      if (e.index < peers_.size()) {
        PeerPath& known = peers_[e.index];
        for (const lobby::Endpoint& c : e.candidates)
          if (std::find(known.candidates.begin(), known.candidates.end(), c) == known.candidates.end() &&
              known.candidates.size() < 12)
            known.candidates.push_back(c);
        continue;
      }
      if (e.index != peers_.size()) continue;  // in order, none twice
      PeerPath p;
      p.index = e.index;
      p.role = e.role;
      p.candidates = e.candidates;
      p.startedMs = nowMs;
      peers_.push_back(p);
      Punch(peers_.back(), nowMs);
    }
    if (peers->total > peers_.size()) lastLobbyMs_ = -1'000'000;  // more to fetch
  }
  return true;
}

void PathFinder::AnswerProbe(const lobby::Endpoint& from, std::span<const uint8_t> d, int64_t nowMs,
                             bool viaRelay) {
  if (code_.empty() || std::string(d.begin() + 4, d.begin() + 10) != code_) return;
  uint8_t kind = d[3], index = d[10];
  bool theirMapping = d[11] == 1;
  uint32_t nonce = uint32_t(d[12]) | uint32_t(d[13]) << 8 | uint32_t(d[14]) << 16 | uint32_t(d[15]) << 24;
  auto reply = [&](std::span<const uint8_t> bytes) {
    if (viaRelay)
      turn_->SendTo(from, bytes);
    else
      send_(from, bytes);
  };
  // The host's peers are by their place; a joiner's one peer is the host.
  PeerPath* peer = nullptr;
  for (PeerPath& p : peers_)
    if (p.index == index) peer = &p;
  if (kind == kAsk) {
    reply(Probe(kAnswer, nonce));
    if (peer) peer->askedBy = true;
    if (!peer || peer->chosen || peer->gaveUp) return;  // the lobby has not told us of it yet: its next probe
    if (viaRelay) {
      // Their probe came through our relay and our answer goes back the
      // same way (they sent to the relay first, so it may send to them):
      // that is the path, and waiting for our own probe's answer would only
      // race their finder handing its socket to the match.
      peer->chosen = from;
      peer->foundMs = nowMs;
      peer->viaRelay = true;
      peer->kind = PathKind::kRelayed;
      return;
    }
    bool known = false;
    for (const lobby::Endpoint& c : peer->candidates) known = known || c == from;
    if (!known && peer->candidates.size() < 12) {
      peer->candidates.push_back(from);  // a router's new port for us: answer there too
      send_(from, Probe(kAsk, config_.nonce));
    }
    return;
  }
  if (kind != kAnswer || nonce != config_.nonce || !peer || peer->chosen || peer->gaveUp) return;
  peer->chosen = from;
  peer->foundMs = nowMs;
  peer->theyHaveMapping = theirMapping;
  peer->viaRelay = viaRelay;
  // The path's name: through a relay, a router mapping on either side, one
  // of their own addresses (a LAN, or no router), else a hole the probes
  // punched.
  bool own = false;
  for (size_t i = 1; i < peer->candidates.size() && i <= lobby::kMaxCandidates; ++i)
    own = own || peer->candidates[i] == from;
  if (viaRelay || IsRelayCandidate(from))
    peer->kind = PathKind::kRelayed;
  else if (theirMapping || config_.haveMapping)
    peer->kind = PathKind::kMapped;
  else if (own)
    peer->kind = PathKind::kDirect;
  else
    peer->kind = PathKind::kPunched;
  if (!viaRelay && turn_ && config_.role != Role::kHost) turn_->Release();  // not needed
}
}  // namespace varnel::reach
