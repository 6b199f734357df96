/*
 * Keeps the rooms in memory and answers one datagram at a time. Handle applies the rate limit,
 * decodes, passes the request to its On method and encodes the result; a refusal is an answer too,
 * while limited or malformed input gets silence. Three maps must agree: rooms by code, the room
 * count per host address, and the code each create request led to. OnCreate fills them together
 * and Remove clears them together, so a room should leave by no other path. Creates, joins and
 * polls that succeed renew lastUsedMs, which Expire measures.
 */
#include "lobby/Lobby.h"

#include "lobby/RoomCode.h"
#include "lobby/TurnCredentials.h"

namespace varnel::lobby {

namespace {

// The peer's own candidates after the one the lobby saw, without repeats.
std::vector<Endpoint> SeenFirst(const Endpoint& seen, const std::vector<Endpoint>& own) {
  std::vector<Endpoint> all{seen};
  for (const Endpoint& e : own) {
    // The list starts with the seen address, so a peer naming that one again adds nothing, and
    // repeats within own fall away too. The cap of five matches the list size the codec accepts in
    // answers.
    bool known = false;
    for (const Endpoint& k : all) known = known || k == e;
    if (!known && all.size() < kMaxCandidates + 1) all.push_back(e);
  }
  return all;
}

const char* RoleName(Role r) {
  return r == Role::kGuest ? "guest" : "spectator";
}

}  // namespace

Lobby::Lobby(const LobbyLimits& limits, std::optional<RelayConfig> relay, Random random, Log log)
    : limits_(limits),
      relay_(std::move(relay)),
      random_(std::move(random)),
      log_(std::move(log)),
      limiter_(limits.datagramsPerSecond, limits.datagramBurst, limits.maxAddresses) {}

std::optional<std::vector<uint8_t>> Lobby::Handle(const Endpoint& from, std::span<const uint8_t> datagram,
                                                  const LobbyTime& now) {
  // Comes before decoding, so garbage spends the sender's allowance too.
  if (!limiter_.Allow(from.HostKey(), now.monotonicMs)) {
    ++counts_.limited;
    return std::nullopt;
  }
  std::optional<LobbyMessage> m = LobbyCodec::Decode(datagram);
  // Answers are the lobby's own to send: one arriving here is as bad as garbage.
  if (!m || !LobbyCodec::IsRequest(*m)) {
    ++counts_.malformed;
    return std::nullopt;
  }
  LobbyMessage answer;
  if (auto* c = std::get_if<Create>(&*m))
    answer = OnCreate(from, *c, now);
  else if (auto* j = std::get_if<Join>(&*m))
    answer = OnJoin(from, *j, now);
  else if (auto* p = std::get_if<Poll>(&*m))
    answer = OnPoll(*p, now);
  else
    answer = OnClose(std::get<Close>(*m));
  if (std::holds_alternative<Refused>(answer))
    ++counts_.refused;
  else
    ++counts_.answered;
  return LobbyCodec::Encode(answer);
}

LobbyMessage Lobby::Refuse(uint32_t nonce, RefuseReason reason) {
  return Refused{nonce, reason};
}

std::optional<Relay> Lobby::RelayFor(const std::string& name, const LobbyTime& now) const {
  if (!relay_) return std::nullopt;
  TurnCredentials c = MakeTurnCredentials(relay_->secret, name, now.unixSeconds + relay_->ttlSeconds);
  return Relay{relay_->server, c.username, c.password};
}

LobbyMessage Lobby::OnCreate(const Endpoint& from, const Create& m, const LobbyTime& now) {
  // The same request again (its answer was lost) gets the same room.
  const std::string request = from.ToString() + "/" + std::to_string(m.nonce);
  // Looked up before the limits, so a resend succeeds even in a full lobby. at() can't miss, as
  // Remove erases the request along with its room.
  if (auto again = byRequest_.find(request); again != byRequest_.end()) {
    RoomState& room = rooms_.at(again->second);
    room.lastUsedMs = now.monotonicMs;
    return Room{
        m.nonce, room.code, room.token, from, uint16_t(limits_.idleSeconds), RelayFor(room.code + "-h", now)};
  }
  if (rooms_.size() >= limits_.maxRooms) {
    log_("create from " + from.ToString() + " refused: the lobby is full (" + std::to_string(rooms_.size()) +
         " rooms)");
    return Refuse(m.nonce, RefuseReason::kLobbyFull);
  }
  auto hostedIt = roomsByHost_.find(from.HostKey());
  if (hostedIt != roomsByHost_.end() && hostedIt->second >= limits_.roomsPerAddress)
    return Refuse(m.nonce, RefuseReason::kTooManyRooms);
  std::string code;
  // A code already in use is drawn again, up to 16 times; if each is taken, code stays empty and
  // the create is refused.
  for (int tries = 0; tries < 16 && code.empty(); ++tries) {
    std::string c = RoomCodeOf(random_());
    if (!rooms_.count(c)) code = c;
  }
  if (code.empty()) return Refuse(m.nonce, RefuseReason::kLobbyFull);
  RoomState& room = rooms_[code];
  room.code = code;
  room.token = random_();
  room.host = from;
  room.nonce = m.nonce;
  room.hostCandidates = SeenFirst(from, m.candidates);
  room.lastUsedMs = now.monotonicMs;
  ++roomsByHost_[from.HostKey()];
  byRequest_[request] = code;
  log_("room " + code + " created by " + from.ToString() + " (" + std::to_string(rooms_.size()) + " rooms)");
  return Room{m.nonce, code, room.token, from, uint16_t(limits_.idleSeconds), RelayFor(code + "-h", now)};
}

LobbyMessage Lobby::OnJoin(const Endpoint& from, const Join& m, const LobbyTime& now) {
  auto it = rooms_.find(m.code);
  if (it == rooms_.end()) return Refuse(m.nonce, RefuseReason::kUnknownRoom);
  RoomState& room = it->second;
  // The size stands for "not found". Members aren't removed while the room lives, so an index
  // stays valid as the peer's number.
  size_t index = room.members.size();
  size_t spectators = 0;
  bool seatTaken = false;
  for (size_t i = 0; i < room.members.size(); ++i) {
    const Member& k = room.members[i];
    if (k.seen == from && k.role == m.role) index = i;  // joining again: the same place
    spectators += k.role == Role::kSpectator;
    seatTaken = seatTaken || k.role == Role::kGuest;
  }
  // Only a newcomer faces the seat check; a guest repeating its join would otherwise find the seat
  // taken by itself.
  if (index == room.members.size()) {
    bool full = m.role == Role::kGuest ? seatTaken : spectators >= limits_.maxSpectators;
    if (full || from == room.host) return Refuse(m.nonce, RefuseReason::kRoomFull);
    room.members.push_back(Member{from, m.nonce, m.role, SeenFirst(from, m.candidates)});
    log_("room " + room.code + ": " + RoleName(m.role) + " " + std::to_string(index) + " joined from " +
         from.ToString());
  } else {
    room.members[index].candidates = SeenFirst(from, m.candidates);
  }
  room.lastUsedMs = now.monotonicMs;
  // With a guest at index 0, the first spectator's name is the code plus "-s1".
  std::string name = room.code + (m.role == Role::kGuest ? "-g" : "-s") + std::to_string(index);
  return Joined{m.nonce, room.code, m.role, uint8_t(index), from, room.hostCandidates, RelayFor(name, now)};
}

LobbyMessage Lobby::OnPoll(const Poll& m, const LobbyTime& now) {
  auto it = rooms_.find(m.code);
  if (it == rooms_.end()) return Refuse(m.nonce, RefuseReason::kUnknownRoom);
  RoomState& room = it->second;
  // A wrong token returns before lastUsedMs changes, so it can't keep a room alive.
  if (room.token != m.token) return Refuse(m.nonce, RefuseReason::kBadToken);
  room.lastUsedMs = now.monotonicMs;
  Peers out{m.nonce, room.code, uint8_t(room.members.size()), {}};
  // known is the index to start from. With five members and known at 2, the answer holds members 2
  // and 3 and a total of 5, so the host can ask again with 4. A known at or past the end gives an
  // empty list.
  for (size_t i = m.known; i < room.members.size() && out.peers.size() < kMaxPeersPerAnswer; ++i)
    out.peers.push_back(PeerEntry{uint8_t(i), room.members[i].role, room.members[i].candidates});
  return out;
}

LobbyMessage Lobby::OnClose(const Close& m) {
  auto it = rooms_.find(m.code);
  if (it == rooms_.end()) return Refuse(m.nonce, RefuseReason::kUnknownRoom);
  if (it->second.token != m.token) return Refuse(m.nonce, RefuseReason::kBadToken);
  log_("room " + m.code + ": closed by its host");
  Remove(m.code);
  return Closed{m.nonce, m.code};
}

void Lobby::Remove(const std::string& code) {
  auto it = rooms_.find(code);
  if (it == rooms_.end()) return;
  auto host = roomsByHost_.find(it->second.host.HostKey());
  if (host != roomsByHost_.end() && --host->second == 0) roomsByHost_.erase(host);
  // The key must be spelled as OnCreate builds it, and this must precede the erase below, since it
  // reads the room through the iterator.
  byRequest_.erase(it->second.host.ToString() + "/" + std::to_string(it->second.nonce));
  rooms_.erase(it);
}

void Lobby::Expire(const LobbyTime& now) {
  // Codes are collected first because Remove erases from rooms_, which would invalidate the loop's
  // iterator. With 600 idle seconds a room goes once 600000 ms have passed.
  std::vector<std::string> gone;
  for (const auto& [code, room] : rooms_)
    if (now.monotonicMs - room.lastUsedMs >= limits_.idleSeconds * 1000) gone.push_back(code);
  for (const std::string& code : gone) {
    Remove(code);
    log_("room " + code + ": expired after " + std::to_string(limits_.idleSeconds) + " s unused");
  }
}

}  // namespace varnel::lobby
