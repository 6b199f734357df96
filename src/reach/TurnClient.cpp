/*
 * Holds one address on a TURN relay and carries datagrams through it, with no socket or clock of
 * its own: bytes leave through send_, arrive through Receive(), and the caller passes the time.
 * Step() allocates, then asks for permissions and renews both, with one request at a time in
 * pending_, resent until it is answered or its tries run out. Receive() matches an answer to that
 * request, repeats it with credentials when the relay asks for them, and returns only data from a
 * peer. After a failure or a release Step() does nothing more.
 */
#include "reach/TurnClient.h"

#include <cstring>

#include "lobby/Sha1.h"
#include "reach/Md5.h"

namespace varnel::reach {

namespace {

constexpr uint32_t kCookie = 0x2112a442;
// The two indications already contain their class bits. The other three are bare methods, combined
// with kSuccess or kError to recognise an answer: for kAllocate 0x103 or 0x113.
constexpr uint16_t kAllocate = 0x003, kRefresh = 0x004, kSendInd = 0x016, kDataInd = 0x017,
                   kPermission = 0x008;
constexpr uint16_t kSuccess = 0x100, kError = 0x110;
enum : uint16_t {
  aUsername = 0x0006,
  aIntegrity = 0x0008,
  aErrorCode = 0x0009,
  aLifetime = 0x000d,
  aPeer = 0x0012,
  aData = 0x0013,
  aRealm = 0x0014,
  aNonce = 0x0015,
  aRelayed = 0x0016,
  aTransport = 0x0019,
};
// Sent at 0 and again at 500, 1000, 1500, 2000 and 2500 ms; at 3000 the sixth try is counted and
// the client fails.
constexpr int kResendMs = 500, kTries = 6;

void U16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
void Attr(std::vector<uint8_t>& b, uint16_t type, std::span<const uint8_t> value) {
  U16(b, type);
  // The length is that of the value without its padding: a name of 5 bytes says 5 and is followed
  // by three zeros. Receive() skips the padding by the same rule.
  U16(b, uint16_t(value.size()));
  b.insert(b.end(), value.begin(), value.end());
  while (b.size() % 4) b.push_back(0);
}
void Attr(std::vector<uint8_t>& b, uint16_t type, const std::string& s) {
  Attr(b, type, {reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}
// STUN's masked address: the port is xored with the cookie's upper half, the address with all four
// of its bytes. Port 3478 (0x0d96) becomes 0x2c84. FromXor() undoes it with the same xor.
std::vector<uint8_t> XorAddress(const lobby::Endpoint& e) {
  std::vector<uint8_t> v = {0, 1, uint8_t((e.port ^ (kCookie >> 16)) >> 8),
                            uint8_t(e.port ^ (kCookie >> 16))};
  for (int i = 0; i < 4; ++i) v.push_back(e.address[size_t(i)] ^ uint8_t(kCookie >> (24 - 8 * i)));
  return v;
}
std::optional<lobby::Endpoint> FromXor(std::span<const uint8_t> v) {
  if (v.size() != 8 || v[1] != 1) return std::nullopt;  // IPv4 only: the relay is
  lobby::Endpoint e;
  e.port = uint16_t((v[2] << 8 | v[3]) ^ (kCookie >> 16));
  for (int i = 0; i < 4; ++i) e.address[size_t(i)] = v[4 + size_t(i)] ^ uint8_t(kCookie >> (24 - 8 * i));
  return e;
}
std::vector<uint8_t> Header(uint16_t type, const std::array<uint8_t, 12>& id) {
  std::vector<uint8_t> b;
  U16(b, type);
  // A placeholder: SetLength() writes the real length once the attributes are in.
  U16(b, 0);
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(kCookie >> (8 * i)));
  b.insert(b.end(), id.begin(), id.end());
  return b;
}
void SetLength(std::vector<uint8_t>& b, size_t length) {
  b[2] = uint8_t(length >> 8);
  b[3] = uint8_t(length);
}

}  // namespace

bool TurnClient::IsStun(std::span<const uint8_t> d) {
  // The size check comes first so that the bytes read after it exist. The length field must
  // account for the whole datagram: 32 bytes need a length of 12.
  return d.size() >= 20 && (d[0] & 0xc0) == 0 && d[4] == 0x21 && d[5] == 0x12 && d[6] == 0xa4 &&
         d[7] == 0x42 && size_t((d[2] << 8) | d[3]) + 20 == d.size();
}

TurnClient::TurnClient(lobby::Endpoint server, std::string username, std::string password, Send send,
                       uint64_t seed)
    : server_(server),
      username_(std::move(username)),
      password_(std::move(password)),
      send_(std::move(send)),
      seed_(seed) {}

std::vector<uint8_t> TurnClient::Build(uint16_t method, const std::array<uint8_t, 12>& id) {
  std::vector<uint8_t> b = Header(method, id);
  if (method == kAllocate) {
    const uint8_t udp[4] = {17, 0, 0, 0};
    Attr(b, aTransport, udp);
  } else if (method == kRefresh) {
    // Release() sets the state before it asks, which is what makes this refresh a giving back.
    uint32_t life = state_ == State::kReleased ? 0 : uint32_t(lifetimeSeconds_);
    const uint8_t v[4] = {uint8_t(life >> 24), uint8_t(life >> 16), uint8_t(life >> 8), uint8_t(life)};
    Attr(b, aLifetime, v);
  } else if (method == kPermission) {
    for (const lobby::Endpoint& p : permits_) Attr(b, aPeer, XorAddress(p));
  }
  // The first request goes out without credentials, since the realm and nonce they need come with
  // the relay's refusal of it.
  if (!nonce_.empty()) {
    Attr(b, aUsername, username_);
    Attr(b, aRealm, realm_);
    Attr(b, aNonce, nonce_);
    // The integrity covers everything before it, with the length counting it.
    SetLength(b, b.size() - 20 + 24);
    // The 24 counted above are the attribute still to come, 4 bytes of head and 20 of SHA-1. With
    // 100 bytes so far the hashed length is 104, the same that the last SetLength() writes for the
    // finished 124. The key is the MD5 of user, realm and password, as STUN's long-term
    // credentials have it.
    auto key = Md5(username_ + ":" + realm_ + ":" + password_);
    auto mac = lobby::HmacSha1({reinterpret_cast<const char*>(key.data()), key.size()},
                               {reinterpret_cast<const char*>(b.data()), b.size()});
    Attr(b, aIntegrity, mac);
  }
  SetLength(b, b.size() - 20);
  return b;
}

void TurnClient::Request(uint16_t method, int64_t nowMs) {
  Pending p;
  p.method = method;
  for (size_t i = 0; i < 12; ++i) {
    // One step of a linear congruential generator per byte. The top byte is taken because the low
    // bits of such a generator repeat after short periods. seed_ carries on, so the next request
    // gets another id.
    seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
    p.id[i] = uint8_t(seed_ >> 56);
  }
  p.bytes = Build(method, p.id);
  p.sentMs = nowMs;
  send_(server_, p.bytes);
  // The bytes are kept so that a resend has the same id, and an answer to either copy matches.
  pending_ = std::move(p);
}

void TurnClient::Step(int64_t nowMs) {
  if (state_ == State::kFailed || state_ == State::kReleased) return;
  if (pending_) {
    if (nowMs - pending_->sentMs >= kResendMs) {
      if (++pending_->tries >= kTries) {
        state_ = State::kFailed;
        failure_ = "no answer from the relay at " + server_.ToString();
        return;
      }
      pending_->sentMs = nowMs;
      send_(server_, pending_->bytes);
    }
    return;
  }
  if (state_ == State::kAllocating) {
    Request(kAllocate, nowMs);
  } else if (permitDue_ && !permits_.empty()) {
    // Cleared before the request goes out, so that a Permit() made while it is in flight causes
    // another one with the longer list.
    permitDue_ = false;
    Request(kPermission, nowMs);
  } else if (nowMs - allocatedMs_ >= lifetimeSeconds_ * 1000 / 2) {
    // Asked at half the lifetime, which leaves the other half for resends: 600 s are renewed after
    // 300.
    Request(kRefresh, nowMs);
  } else if (permitted_ && nowMs - permittedMs_ >= 240000) {
    Request(kPermission, nowMs);  // permissions last 300 s
  }
}

void TurnClient::Permit(const lobby::Endpoint& peer) {
  lobby::Endpoint ip = peer;
  ip.port = 1;  // a permission is by address; the port is ignored
  // Candidates at one address with ports 5000 and 6000 share one entry, and the second asks for
  // nothing new.
  for (const lobby::Endpoint& p : permits_)
    if (p.address == ip.address) return;
  if (permits_.size() < 8) permits_.push_back(ip);
  permitDue_ = true;
}

void TurnClient::SendTo(const lobby::Endpoint& peer, std::span<const uint8_t> data) {
  if (state_ != State::kAllocated) return;
  std::array<uint8_t, 12> id{};
  for (size_t i = 0; i < 12; ++i) {
    seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
    id[i] = uint8_t(seed_ >> 56);
  }
  // An indication gets no answer and has no credentials, so a lost one is not noticed here. It
  // adds 36 bytes and padding: 100 bytes of data leave as 136.
  std::vector<uint8_t> b = Header(kSendInd, id);
  Attr(b, aPeer, XorAddress(peer));
  Attr(b, aData, data);
  SetLength(b, b.size() - 20);
  send_(server_, b);
}

void TurnClient::Release() {
  if (state_ != State::kAllocated) {
    state_ = State::kReleased;
    return;
  }
  // Set before the request, because Build() takes the lifetime of 0 from this state.
  state_ = State::kReleased;
  Request(kRefresh, 0);  // a lifetime of 0: sent once, the answer not awaited
  pending_.reset();
}

std::optional<TurnClient::Delivery> TurnClient::Receive(std::span<const uint8_t> d, int64_t nowMs) {
  if (!IsStun(d)) return std::nullopt;
  uint16_t type = uint16_t(d[0] << 8 | d[1]);
  std::optional<lobby::Endpoint> peer, relayed;
  std::span<const uint8_t> data;
  int error = 0;
  std::string realm, nonce;
  int64_t lifetime = -1;
  for (size_t at = 20; at + 4 <= d.size();) {
    uint16_t t = uint16_t(d[at] << 8 | d[at + 1]), n = uint16_t(d[at + 2] << 8 | d[at + 3]);
    // Checked before the value is cut out; an attribute that runs past the end discards the whole
    // datagram.
    if (at + 4 + n > d.size()) return std::nullopt;
    std::span<const uint8_t> v = d.subspan(at + 4, n);
    if (t == aPeer) peer = FromXor(v);
    if (t == aRelayed) relayed = FromXor(v);
    if (t == aData) data = v;
    // The hundreds and the rest come in separate bytes: 4 and 38 make 438.
    if (t == aErrorCode && n >= 4) error = v[2] * 100 + v[3];
    if (t == aRealm) realm.assign(v.begin(), v.end());
    if (t == aNonce) nonce.assign(v.begin(), v.end());
    if (t == aLifetime && n == 4) lifetime = int64_t(v[0]) << 24 | v[1] << 16 | v[2] << 8 | v[3];
    // Steps over the head and the padded value: a length of 5 moves on by 12.
    at += 4 + ((n + 3u) & ~3u);
  }
  if (type == kDataInd) {
    if (!peer || state_ != State::kAllocated) return std::nullopt;
    return Delivery{*peer, std::vector<uint8_t>(data.begin(), data.end())};
  }
  // An answer: only to the request waiting, by its transaction id.
  if (!pending_ || std::memcmp(d.data() + 8, pending_->id.data(), 12) != 0) return std::nullopt;
  uint16_t method = pending_->method;
  // Cleared before the answer is handled, as the retry below stores a new request here; method was
  // copied out for it.
  pending_.reset();
  if (type == (method | kError)) {
    // A 401 is taken as a request for credentials only while there is no nonce. A second one means
    // they were refused, and ends in failure instead of an endless exchange.
    if ((error == 401 || error == 438) && !nonce.empty() && (nonce_.empty() || error == 438)) {
      // The first answer names the realm and a nonce; a stale nonce is renewed.
      if (!realm.empty()) realm_ = realm;
      nonce_ = nonce;
      Request(method, nowMs);
      return std::nullopt;
    }
    // A refused permission is not fatal: the allocation stands and the state stays as it was.
    if (method == kAllocate || method == kRefresh) {
      state_ = State::kFailed;
      failure_ = "the relay refused (error " + std::to_string(error) + ")";
    }
    return std::nullopt;
  }
  if (type != (method | kSuccess)) return std::nullopt;
  if (method == kAllocate) {
    if (!relayed) {
      state_ = State::kFailed;
      failure_ = "the relay gave no address";
      return std::nullopt;
    }
    relayed_ = *relayed;
    state_ = State::kAllocated;
    allocatedMs_ = nowMs;
    // A lifetime that is missing (-1) or no longer than 60 s leaves the earlier value in place,
    // which keeps the refreshes from following one another too closely.
    if (lifetime > 60) lifetimeSeconds_ = lifetime;
  } else if (method == kRefresh) {
    allocatedMs_ = nowMs;
  } else if (method == kPermission) {
    permitted_ = true;
    // Step() counts the 240 s to the next renewal from here.
    permittedMs_ = nowMs;
  }
  return std::nullopt;
}

}  // namespace varnel::reach
