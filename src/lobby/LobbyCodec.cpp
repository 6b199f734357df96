/*
 * Turns lobby messages into bytes and back through two helpers: Encode picks a branch by message
 * type and fills a Writer, Decode switches on the type byte and pulls fields from a Reader. For
 * each type the two must handle the same fields in the same order, since nothing in the bytes
 * labels them. The Reader remembers a problem instead of throwing, and Decode asks for its Verdict
 * before returning the message. Requests have a fixed size with zero padding; answers end right
 * after their last field.
 */
#include "lobby/LobbyCodec.h"

#include <algorithm>
#include <string_view>

#include "lobby/RoomCode.h"

namespace varnel::lobby {

namespace {

// Appends fields to one buffer that starts with the four header bytes. Take moves the buffer out,
// so it must be the last call.
class Writer {
 public:
  explicit Writer(LobbyType type) : bytes_{'V', 'L', kLobbyVersion, uint8_t(type)} {}
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void U64(uint64_t v) { Le(v, 8); }
  void Code(const std::string& code) {
    // Fixed width without a length byte: a short code is filled with zeros, a long one cut.
    for (size_t i = 0; i < size_t(kRoomCodeLength); ++i) U8(i < code.size() ? uint8_t(code[i]) : 0);
  }
  void At(const Endpoint& e) {
    // The family byte tells the reader how many address bytes follow, so an endpoint takes 7 bytes
    // for IPv4 and 19 for IPv6.
    U8(e.family == 6 ? 6 : 4);
    bytes_.insert(bytes_.end(), e.address.begin(), e.address.begin() + (e.family == 6 ? 16 : 4));
    U16(e.port);
  }
  void List(const std::vector<Endpoint>& list, size_t most) {
    size_t n = std::min(list.size(), most);
    U8(uint8_t(n));
    for (size_t i = 0; i < n; ++i) At(list[i]);
  }
  void Text(const std::string& s) {
    size_t n = std::min(s.size(), kMaxCredentialBytes);
    U8(uint8_t(n));
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + ptrdiff_t(n));
  }
  void RelayOf(const std::optional<Relay>& r) {
    U8(r ? 1 : 0);
    if (!r) return;
    At(r->server);
    Text(r->username);
    Text(r->password);
  }
  std::vector<uint8_t> Take(bool request) {
    // The size includes the header. The fullest Create, with four IPv6 candidates, is 4 + 4 + 1 +
    // 4 * 19 = 85 bytes, so the other 171 are zeros.
    if (request) bytes_.resize(kRequestBytes, 0);
    return std::move(bytes_);
  }

 private:
  void Le(uint64_t v, int n) {
    // Least significant byte first: 0x1234 as two bytes is 0x34, 0x12.
    for (int i = 0; i < n; ++i) bytes_.push_back(uint8_t(v >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};

// Bounds-checked reader: a read past the end or a bad field marks it bad, so a
// decoder checks once at the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}
  uint8_t U8() { return uint8_t(Le(1)); }
  uint16_t U16() { return uint16_t(Le(2)); }
  uint32_t U32() { return uint32_t(Le(4)); }
  uint64_t U64() { return Le(8); }
  std::string Code() {
    std::string c;
    for (int i = 0; i < kRoomCodeLength; ++i) c += char(U8());
    if (!IsRoomCode(c)) field_ = true;
    return c;
  }
  Endpoint At() {
    Endpoint e;
    uint8_t f = U8();
    if (f != 4 && f != 6) {
      // Without a known family the address length is unknown too, so this endpoint is read no
      // further.
      field_ = true;
      return e;
    }
    e.family = f;
    for (int i = 0; i < (f == 6 ? 16 : 4); ++i) e.address[size_t(i)] = U8();
    e.port = U16();
    // No peer can be reached at port 0, so it counts as a bad field.
    if (e.port == 0) field_ = true;
    return e;
  }
  std::vector<Endpoint> List(size_t most) {
    uint8_t n = U8();
    // Checked before the loop, so the count can't make the list longer than its message allows.
    // Stopping on Bad keeps the loop from piling up entries after a failed read.
    if (n > most) {
      field_ = true;
      return {};
    }
    std::vector<Endpoint> list;
    for (int i = 0; i < n && !Bad(); ++i) list.push_back(At());
    return list;
  }
  std::string Text() {
    uint8_t n = U8();
    if (n > kMaxCredentialBytes) {
      field_ = true;
      return {};
    }
    std::string s;
    for (int i = 0; i < n; ++i) {
      char c = char(U8());
      // Works whether char is signed or not: a byte of 0x80 or more is negative in one case and
      // above 0x7e in the other. A space, 0x20, is refused as well.
      if (c < 0x21 || c > 0x7e) field_ = true;  // printable ASCII, as the relay's names are
      s += c;
    }
    return s;
  }
  std::optional<Relay> RelayOf() {
    uint8_t has = U8();
    // Other values would be a second spelling of "has a relay".
    if (has > 1) field_ = true;
    if (has != 1) return std::nullopt;
    Relay r;
    r.server = At();
    r.username = Text();
    r.password = Text();
    return r;
  }
  Role RoleOf() {
    uint8_t r = U8();
    if (r != uint8_t(Role::kGuest) && r != uint8_t(Role::kSpectator)) field_ = true;
    // The result may match no named role; field_ is set by then, so the message gets dropped.
    return Role(r);
  }
  void Field(bool ok) { field_ = field_ || !ok; }
  // The rest must be the request's zero padding.
  void Padding() {
    while (at_ < b_.size())
      if (b_[at_++] != 0) leftover_ = true;
  }
  bool Bad() const { return short_ || field_; }
  std::optional<LobbyDrop> Verdict() const {
    // The order picks the likelier cause. A short read returns zeros, which also fail field checks
    // such as the port, so short_ comes first. A bad field can end reading early and leave bytes
    // behind, so field_ comes before the leftovers.
    if (short_) return LobbyDrop::kLayout;
    if (field_) return LobbyDrop::kField;
    if (leftover_ || at_ != b_.size()) return LobbyDrop::kLayout;
    return std::nullopt;
  }

 private:
  uint64_t Le(int n) {
    // at_ doesn't pass b_.size(), so the subtraction can't wrap. A short read moves at_ to the
    // end, so the reads after it come up short too.
    if (size_t(n) > b_.size() - at_) {
      short_ = true;
      at_ = b_.size();
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(b_[at_++]) << (8 * i);
    return v;
  }
  std::span<const uint8_t> b_;
  size_t at_ = 0;
  bool short_ = false;
  bool field_ = false;
  bool leftover_ = false;
};

}  // namespace

std::vector<uint8_t> LobbyCodec::Encode(const LobbyMessage& message) {
  return std::visit(
      [](const auto& m) -> std::vector<uint8_t> {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, Create>) {
          Writer w(LobbyType::kCreate);
          w.U32(m.nonce);
          w.List(m.candidates, kMaxCandidates);
          return w.Take(true);
        } else if constexpr (std::is_same_v<T, Join>) {
          Writer w(LobbyType::kJoin);
          w.U32(m.nonce);
          w.Code(m.code);
          w.U8(uint8_t(m.role));
          w.List(m.candidates, kMaxCandidates);
          return w.Take(true);
        } else if constexpr (std::is_same_v<T, Poll>) {
          Writer w(LobbyType::kPoll);
          w.U32(m.nonce);
          w.Code(m.code);
          w.U64(m.token);
          w.U8(m.known);
          return w.Take(true);
        } else if constexpr (std::is_same_v<T, Close>) {
          Writer w(LobbyType::kClose);
          w.U32(m.nonce);
          w.Code(m.code);
          w.U64(m.token);
          return w.Take(true);
        } else if constexpr (std::is_same_v<T, Room>) {
          Writer w(LobbyType::kRoom);
          w.U32(m.nonce);
          w.Code(m.code);
          w.U64(m.token);
          w.At(m.seen);
          w.U16(m.idleSeconds);
          w.RelayOf(m.relay);
          return w.Take(false);
        } else if constexpr (std::is_same_v<T, Joined>) {
          Writer w(LobbyType::kJoined);
          w.U32(m.nonce);
          w.Code(m.code);
          w.U8(uint8_t(m.role));
          w.U8(m.index);
          w.At(m.seen);
          // One more than a peer may send, for the address the lobby saw.
          w.List(m.host, kMaxCandidates + 1);
          w.RelayOf(m.relay);
          return w.Take(false);
        } else if constexpr (std::is_same_v<T, Peers>) {
          Writer w(LobbyType::kPeers);
          w.U32(m.nonce);
          w.Code(m.code);
          w.U8(m.total);
          size_t n = std::min(m.peers.size(), kMaxPeersPerAnswer);
          w.U8(uint8_t(n));
          for (size_t i = 0; i < n; ++i) {
            w.U8(m.peers[i].index);
            w.U8(uint8_t(m.peers[i].role));
            w.List(m.peers[i].candidates, kMaxCandidates + 1);
          }
          return w.Take(false);
        } else if constexpr (std::is_same_v<T, Refused>) {
          Writer w(LobbyType::kRefused);
          w.U32(m.nonce);
          w.U8(uint8_t(m.reason));
          return w.Take(false);
        } else {
          // Closed is the type that remains. A type added to the variant needs its own branch
          // above, or it would land here.
          Writer w(LobbyType::kClosed);
          w.U32(m.nonce);
          w.Code(m.code);
          return w.Take(false);
        }
      },
      message);
}

std::optional<LobbyMessage> LobbyCodec::Decode(std::span<const uint8_t> d, LobbyDrop* why) {
  auto drop = [&](LobbyDrop reason) -> std::optional<LobbyMessage> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (d.size() < 4 || d.size() > kMaxDatagram) return drop(LobbyDrop::kSize);
  if (d[0] != 'V' || d[1] != 'L' || d[2] != kLobbyVersion) return drop(LobbyDrop::kHeader);
  auto type = LobbyType(d[3]);
  // Request types are the unbroken run from 1 to 4; a new one outside it would miss the size check
  // and the padding check.
  bool request = d[3] >= uint8_t(LobbyType::kCreate) && d[3] <= uint8_t(LobbyType::kClose);
  if (request && d.size() != kRequestBytes) return drop(LobbyDrop::kSize);
  Reader r(d.subspan(4));
  LobbyMessage out;
  switch (type) {
    case LobbyType::kCreate: {
      Create m;
      m.nonce = r.U32();
      m.candidates = r.List(kMaxCandidates);
      out = m;
      break;
    }
    case LobbyType::kJoin: {
      Join m;
      m.nonce = r.U32();
      m.code = r.Code();
      m.role = r.RoleOf();
      m.candidates = r.List(kMaxCandidates);
      out = m;
      break;
    }
    case LobbyType::kPoll: {
      Poll m;
      m.nonce = r.U32();
      m.code = r.Code();
      m.token = r.U64();
      m.known = r.U8();
      out = m;
      break;
    }
    case LobbyType::kClose: {
      Close m;
      m.nonce = r.U32();
      m.code = r.Code();
      m.token = r.U64();
      out = m;
      break;
    }
    case LobbyType::kRoom: {
      Room m;
      m.nonce = r.U32();
      m.code = r.Code();
      m.token = r.U64();
      m.seen = r.At();
      m.idleSeconds = r.U16();
      m.relay = r.RelayOf();
      out = m;
      break;
    }
    case LobbyType::kJoined: {
      Joined m;
      m.nonce = r.U32();
      m.code = r.Code();
      m.role = r.RoleOf();
      m.index = r.U8();
      m.seen = r.At();
      m.host = r.List(kMaxCandidates + 1);
      m.relay = r.RelayOf();
      out = m;
      break;
    }
    case LobbyType::kPeers: {
      Peers m;
      m.nonce = r.U32();
      m.code = r.Code();
      m.total = r.U8();
      uint8_t n = r.U8();
      // A count that is too high sets field_ here, so the loop doesn't start.
      r.Field(n <= kMaxPeersPerAnswer);
      for (int i = 0; i < n && !r.Bad(); ++i) {
        PeerEntry p;
        p.index = r.U8();
        p.role = r.RoleOf();
        p.candidates = r.List(kMaxCandidates + 1);
        // Places count from 0, so with a total of 3 the highest valid index is 2.
        r.Field(p.index < m.total);
        m.peers.push_back(std::move(p));
      }
      out = m;
      break;
    }
    case LobbyType::kRefused: {
      Refused m;
      m.nonce = r.U32();
      uint8_t reason = r.U8();
      r.Field(reason >= uint8_t(RefuseReason::kUnknownRoom) && reason <= uint8_t(RefuseReason::kBadToken));
      m.reason = RefuseReason(reason);
      out = m;
      break;
    }
    case LobbyType::kClosed: {
      Closed m;
      m.nonce = r.U32();
      m.code = r.Code();
      out = m;
      break;
    }
    default:
      return drop(LobbyDrop::kType);
  }
  // Padding moves the reader to the end, which Verdict requires. Answers skip this, so a single
  // extra byte after their fields is kLayout.
  if (request) r.Padding();
  if (auto bad = r.Verdict()) return drop(*bad);
  return out;
}

}  // namespace varnel::lobby
