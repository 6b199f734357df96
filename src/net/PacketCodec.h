#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/Messages.h"

namespace varnel::net {

// Why a packet was dropped.
enum class DropReason : uint8_t {
  kOversized,  // longer than any message can be
  kBadLength,  // shorter or longer than its type's layout
  kUnknownType,
  kBadControls,    // controls bits outside the defined ones
  kOutsideWindow,  // a tick far from where the bout is
  kBadField,       // a count, name, reason or choice out of range
  kNotExpected,    // a bout message outside that bout
  kCount
};

// Where the bout is, as the receiver sees it: bout messages must name this
// bout and their ticks fall in [tickLow, tickHigh]; an acknowledgement may
// not pass the receiver's own newest input.
struct DecodeWindow {
  bool inBout = false;
  uint8_t bout = 0;
  int32_t tickLow = 0;
  int32_t tickHigh = 0;
  int32_t ackHigh = -1;
};

// Counts of dropped packets by reason.
struct DropCounts {
  std::array<int64_t, static_cast<size_t>(DropReason::kCount)> byReason{};
  void Add(DropReason r) { ++byReason[static_cast<size_t>(r)]; }
  int64_t operator[](DropReason r) const { return byReason[static_cast<size_t>(r)]; }
  int64_t Total() const;
};

// Turns messages into packets and back. Decoding is the only way bytes from
// the other side enter the game: every length, count, tick and value is
// checked here, and anything off is dropped with its reason.
class PacketCodec {
 public:
  static constexpr size_t kMaxPacketBytes = 128;

  static std::vector<uint8_t> Encode(const Message& message);
  static std::optional<Message> Decode(std::span<const uint8_t> packet, const DecodeWindow& window,
                                       DropReason* why = nullptr);
};

}  // namespace varnel::net
