/*
 * Converts between Message values and the bytes of single packets, keeping no state from one
 * packet to the next. Encode visits the variant, and a Writer lays down the type byte and then the
 * fields, little-endian and without tags, so both sides must agree on their order. Decode goes the
 * other way: size checks first, then a Decoder pulls fields from a Reader in that same order and
 * tests length, field values and, for bout messages, the caller's DecodeWindow. A packet that
 * fails a test yields no message and a DropReason.
 */
#include "net/PacketCodec.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "battle/WeaponCategory.h"
#include "rollback/DesyncCheck.h"

namespace varnel::net {

namespace {

// Little-endian writer of one packet.
class Writer {
 public:
  // The type byte goes in at construction, so it precedes every field whatever the caller writes
  // next.
  explicit Writer(MessageType type) { U8(static_cast<uint8_t>(type)); }
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) { Le(v, 2); }
  // Going through uint32_t keeps the bit pattern: -1, used as "none" for ticks, travels as ff ff
  // ff ff and reads back as -1.
  void I32(int32_t v) { Le(static_cast<uint32_t>(v), 4); }
  void U64(uint64_t v) { Le(v, 8); }
  // Writes a length byte and then the bytes. The loop steps back while the first byte left out is
  // a continuation byte: with 31 ASCII letters and a two-byte character, n starts at 32, name[32]
  // is a continuation, so n becomes 31 and the whole character is dropped.
  void Name(const std::string& name) {
    // Cut at a character boundary so the name stays valid UTF-8.
    size_t n = std::min(name.size(), size_t(kMaxNameBytes));
    while (n > 0 && n < name.size() && (static_cast<uint8_t>(name[n]) & 0xc0) == 0x80) --n;
    U8(static_cast<uint8_t>(n));
    bytes_.insert(bytes_.end(), name.begin(), name.begin() + static_cast<ptrdiff_t>(n));
  }
  // Moves the buffer out, so a Writer is finished after this call.
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  // Lowest byte first: 0x0102 with n = 2 becomes 02 01.
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};

// Bounds-checked little-endian reader: a read past the end marks the packet
// bad and yields zero, so a decoder checks once, at the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Le(4))); }
  uint64_t U64() { return Le(8); }
  // The view points into the packet and owns nothing, so it must be copied to outlive it. After a
  // failed read it is empty whatever n was, so check Whole() before indexing it.
  std::string_view Bytes(size_t n) {
    if (n > bytes_.size() - at_) {
      bad_ = true;
      at_ = bytes_.size();
      return {};
    }
    std::string_view v(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return v;
  }
  // Every byte used, none missing.
  bool Whole() const { return !bad_ && at_ == bytes_.size(); }

 private:
  uint64_t Le(int n) {
    // at_ never passes the end, so the subtraction cannot wrap. A failed read also moves at_ to
    // the end, which makes later reads of one byte or more fail too instead of picking up leftover
    // bytes.
    if (size_t(n) > bytes_.size() - at_) {
      bad_ = true;
      at_ = bytes_.size();
      return 0;
    }
    uint64_t v = 0;
    // The byte is widened before the shift; as a plain int, shifts up to 56 would be undefined.
    for (int i = 0; i < n; ++i) v |= uint64_t(bytes_[at_ + size_t(i)]) << (8 * i);
    at_ += size_t(n);
    return v;
  }
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool bad_ = false;
};

// A player's name: UTF-8 without control characters.
bool ValidName(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    if (c < 0x20 || c == 0x7f) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte tells how many continuation bytes follow. -1 covers a stray continuation byte,
    // values above f4, and c0 and c1, which could only start overlong two-byte forms; that is why
    // the overlong test further down needs only the longer lengths.
    int more = c >= 0xf0 && c <= 0xf4 ? 3 : c >= 0xe0 && c < 0xf0 ? 2 : c >= 0xc2 && c < 0xe0 ? 1 : -1;
    if (more < 0 || s.size() - i <= size_t(more)) return false;
    // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for 1, 2 or 3 more bytes. For c3
    // a9, 0xc3 gives 3, and (3 << 6) | 0x29 is U+00E9.
    uint32_t cp = c & (0x3f >> more);
    for (int k = 1; k <= more; ++k) {
      uint8_t d = static_cast<uint8_t>(s[i + size_t(k)]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    // No overlong forms, surrogates or code points past U+10FFFF.
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    i += size_t(more) + 1;
  }
  return true;
}

bool InWindow(int32_t tick, const DecodeWindow& w) {
  return tick >= w.tickLow && tick <= w.tickHigh;
}

// Decodes one packet. It holds references to Decode's Reader and window, so it must not outlive
// that call. Each case tests Whole() before trusting what it read, since missing bytes read as
// zero.
struct Decoder {
  Reader& in;
  const DecodeWindow& window;
  DropReason why = DropReason::kBadLength;

  std::optional<Message> Fail(DropReason r) {
    why = r;
    return std::nullopt;
  }

  // Returns nothing for a name too long or badly formed, but leaves the reason to the caller. A
  // packet cut short before the name gives a valid empty one here, so callers test Whole() first.
  std::optional<std::string> Name() {
    uint8_t n = in.U8();
    std::string_view s = in.Bytes(n);
    if (n > kMaxNameBytes || !ValidName(s)) return std::nullopt;
    return std::string(s);
  }

  std::optional<Message> Run() {
    // The byte may match no enumerator; such a value skips every case and ends as kUnknownType
    // below the switch.
    auto type = static_cast<MessageType>(in.U8());
    switch (type) {
      case MessageType::kHello: {
        Hello m;
        m.version = in.U16();
        m.rulesHash = in.U64();
        auto name = Name();
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        if (!name) return Fail(DropReason::kBadField);
        m.name = *name;
        return m;
      }
      case MessageType::kWelcome: {
        Welcome m;
        m.version = in.U16();
        m.rulesHash = in.U64();
        m.delay = in.U8();
        auto name = Name();
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        if (!name || m.delay > rollback::kMaxDelay) return Fail(DropReason::kBadField);
        m.name = *name;
        return m;
      }
      case MessageType::kRefuse: {
        Refuse m;
        uint8_t reason = in.U8();
        m.version = in.U16();
        m.rulesHash = in.U64();
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        // Tested as a raw number before the cast. Reasons start at 1, so 0 is refused; one added
        // after kWeapon needs this bound moved.
        if (reason < 1 || reason > static_cast<uint8_t>(RefuseReason::kWeapon))
          return Fail(DropReason::kBadField);
        m.reason = static_cast<RefuseReason>(reason);
        return m;
      }
      case MessageType::kInputs: {
        Inputs m;
        m.bout = in.U8();
        m.senderTick = in.I32();
        m.ack = in.I32();
        m.advantage = static_cast<int8_t>(in.U8());
        m.firstTick = in.I32();
        m.hashTick = in.I32();
        m.hash = in.U64();
        m.count = in.U8();
        // The count must be in range before it is used as a length and as the bound for filling
        // the fixed controls array.
        if (m.count < 1 || m.count > kMaxInputsPerPacket) return Fail(DropReason::kBadField);
        std::string_view bits = in.Bytes(m.count);
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        for (int i = 0; i < m.count; ++i) {
          uint8_t b = static_cast<uint8_t>(bits[size_t(i)]);
          if (b & ~Controls::kAllBits) return Fail(DropReason::kBadControls);
          m.controls[size_t(i)].bits = b;
        }
        // Only a well-formed packet gets this far, so kNotExpected means another bout or none
        // running, not damage.
        if (!window.inBout || m.bout != window.bout) return Fail(DropReason::kNotExpected);
        // Summed in 64 bits, as a firstTick near the int32_t maximum would overflow. With tickHigh
        // 64, firstTick 64 and count 1 ends at 64 and passes; count 2 ends at 65 and is dropped.
        int64_t last = int64_t(m.firstTick) + m.count - 1;
        if (!InWindow(m.firstTick, window) || last > window.tickHigh || !InWindow(m.senderTick, window) ||
            m.ack < -1 || m.ack > window.ackHigh ||
            (m.hashTick != -1 &&
             (!InWindow(m.hashTick, window) || !rollback::DesyncCheck::IsCheckpoint(m.hashTick))))
          return Fail(DropReason::kOutsideWindow);
        return m;
      }
      case MessageType::kAlive: {
        Alive m;
        m.seq = in.U16();
        // Read as signed and cast back, which restores the same 32 bits, so stamps above the
        // int32_t maximum survive.
        m.sentMs = static_cast<uint32_t>(in.I32());
        m.echoMs = static_cast<uint32_t>(in.I32());
        m.echoHeldMs = in.U16();
        m.silentMs = in.U16();
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        return m;
      }
      case MessageType::kStart: {
        Start m;
        m.bout = in.U8();
        m.atMs = static_cast<uint32_t>(in.I32());
        m.leadMs = in.U16();
        m.delay = in.U8();
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        if (m.delay > rollback::kMaxDelay) return Fail(DropReason::kBadField);
        return m;
      }
      case MessageType::kDesync: {
        Desync m;
        m.bout = in.U8();
        m.tick = in.I32();
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        if (m.bout != window.bout) return Fail(DropReason::kNotExpected);
        if (m.tick < 0) return Fail(DropReason::kOutsideWindow);
        return m;
      }
      case MessageType::kChoice: {
        Choice m;
        m.category = in.U8();
        m.index = in.U8();
        uint8_t ready = in.U8();
        m.delay = in.U8();
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        // Index is only bounded here; passing does not mean the weapon exists, and
        // MatchLink::RefuseChoice is there for one that does not. Ready must be exactly 0 or 1.
        if (!IsWeaponCategory(m.category) || m.index > 127 || ready > 1 || m.delay > rollback::kMaxDelay)
          return Fail(DropReason::kBadField);
        m.ready = ready == 1;
        return m;
      }
      case MessageType::kLeave: {
        uint8_t reason = in.U8();
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        if (reason < 1 || reason > static_cast<uint8_t>(LeaveReason::kLost)) return Fail(DropReason::kBadField);
        return Leave{static_cast<LeaveReason>(reason)};
      }
      case MessageType::kRematch: {
        Rematch m;
        m.bout = in.U8();
        uint8_t again = in.U8();
        if (!in.Whole()) return Fail(DropReason::kBadLength);
        if (again > 1) return Fail(DropReason::kBadField);
        m.again = again == 1;
        return m;
      }
    }
    return Fail(DropReason::kUnknownType);
  }
};

}  // namespace

int64_t DropCounts::Total() const {
  // The int64_t start value sets the type of the sum; a plain 0 would add up in int.
  return std::accumulate(byReason.begin(), byReason.end(), int64_t{0});
}

std::vector<uint8_t> PacketCodec::Encode(const Message& message) {
  // One overload per message type, so a type added to the variant without one does not compile.
  // Field order must match the Decoder case. Values are not checked here: a delay above kMaxDelay
  // would be sent and then dropped by the receiver.
  struct Visit {
    std::vector<uint8_t> operator()(const Hello& m) {
      Writer w(MessageType::kHello);
      w.U16(m.version);
      w.U64(m.rulesHash);
      w.Name(m.name);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Welcome& m) {
      Writer w(MessageType::kWelcome);
      w.U16(m.version);
      w.U64(m.rulesHash);
      w.U8(m.delay);
      w.Name(m.name);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Refuse& m) {
      Writer w(MessageType::kRefuse);
      w.U8(static_cast<uint8_t>(m.reason));
      w.U16(m.version);
      w.U64(m.rulesHash);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Inputs& m) {
      Writer w(MessageType::kInputs);
      w.U8(m.bout);
      w.I32(m.senderTick);
      w.I32(m.ack);
      w.U8(static_cast<uint8_t>(m.advantage));
      w.I32(m.firstTick);
      w.I32(m.hashTick);
      w.U64(m.hash);
      w.U8(m.count);
      for (int i = 0; i < m.count && i < kMaxInputsPerPacket; ++i) w.U8(m.controls[size_t(i)].bits);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Alive& m) {
      Writer w(MessageType::kAlive);
      w.U16(m.seq);
      w.I32(static_cast<int32_t>(m.sentMs));
      w.I32(static_cast<int32_t>(m.echoMs));
      w.U16(m.echoHeldMs);
      w.U16(m.silentMs);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Start& m) {
      Writer w(MessageType::kStart);
      w.U8(m.bout);
      w.I32(static_cast<int32_t>(m.atMs));
      w.U16(m.leadMs);
      w.U8(m.delay);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Desync& m) {
      Writer w(MessageType::kDesync);
      w.U8(m.bout);
      w.I32(m.tick);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Choice& m) {
      Writer w(MessageType::kChoice);
      w.U8(m.category);
      w.U8(m.index);
      w.U8(m.ready ? 1 : 0);
      w.U8(m.delay);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Leave& m) {
      Writer w(MessageType::kLeave);
      w.U8(static_cast<uint8_t>(m.reason));
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Rematch& m) {
      Writer w(MessageType::kRematch);
      w.U8(m.bout);
      w.U8(m.again ? 1 : 0);
      return w.Take();
    }
  };
  return std::visit(Visit{}, message);
}

std::optional<Message> PacketCodec::Decode(std::span<const uint8_t> packet, const DecodeWindow& window,
                                           DropReason* why) {
  if (packet.size() > kMaxPacketBytes) {
    if (why) *why = DropReason::kOversized;
    return std::nullopt;
  }
  Reader in(packet);
  Decoder d{in, window};
  // Without this test an empty packet would read as type 0 and be counted as kUnknownType instead
  // of kBadLength.
  if (packet.empty()) {
    if (why) *why = DropReason::kBadLength;
    return std::nullopt;
  }
  auto m = d.Run();
  // The reason is written only on failure, so a caller must not read it after a message was
  // returned.
  if (!m && why) *why = d.why;
  return m;
}

}  // namespace varnel::net
