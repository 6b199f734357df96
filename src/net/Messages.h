#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "battle/TickInput.h"
#include "rollback/SessionLimits.h"

namespace varnel::net {

// The messages two peers exchange. Each travels alone in one packet, its
// first byte naming it; PacketCodec turns them into bytes and back.
inline constexpr uint16_t kProtocolVersion = 2;
inline constexpr int kMaxNameBytes = 32;
using rollback::kMaxInputsPerPacket;

enum class MessageType : uint8_t {
  kHello = 1,  // guest to host: who is asking to play
  kWelcome,    // host to guest: accepted, with the match's input delay
  kRefuse,     // either way: why the match cannot go on
  kInputs,     // bout inputs not yet acknowledged, with the clock figures
  kAlive,      // the link's clock: round trip, the other's clock, who hears whom
  kDesync,     // the sender found the hashes differ at a tick
  kChoice,     // the sender's loadout choice
  kLeave,      // the sender ends the match
  kRematch,    // the sender's answer after a result
  kStart,      // host to guest: the bout begins at this moment, with this delay
};

enum class RefuseReason : uint8_t { kVersion = 1, kRules, kBusy, kWeapon };
// kLost: the sender waited out the grace period for this side.
enum class LeaveReason : uint8_t { kQuit = 1, kDesync, kBackToPage, kLost };

struct Hello {
  uint16_t version = kProtocolVersion;
  uint64_t rulesHash = 0;
  std::string name;
  friend bool operator==(const Hello&, const Hello&) = default;
};

struct Welcome {
  uint16_t version = kProtocolVersion;
  uint64_t rulesHash = 0;
  uint8_t delay = 1;
  std::string name;
  friend bool operator==(const Welcome&, const Welcome&) = default;
};

struct Refuse {
  RefuseReason reason = RefuseReason::kBusy;
  uint16_t version = kProtocolVersion;
  uint64_t rulesHash = 0;
  friend bool operator==(const Refuse&, const Refuse&) = default;
};

struct Inputs {
  uint8_t bout = 0;
  int32_t senderTick = 0;  // the sender's session tick when it sent
  int32_t ack = -1;        // newest tick of the receiver's inputs the sender has
  int8_t advantage = 0;    // the sender's measured advantage, in ticks
  int32_t firstTick = 0;
  // The sender's newest confirmed checkpoint and its state hash (-1: none
  // yet); repeated in every packet like the inputs, so a loss costs nothing.
  int32_t hashTick = -1;
  uint64_t hash = 0;
  uint8_t count = 0;
  std::array<Controls, kMaxInputsPerPacket> controls{};
  friend bool operator==(const Inputs& a, const Inputs& b) {
    if (a.bout != b.bout || a.senderTick != b.senderTick || a.ack != b.ack || a.advantage != b.advantage ||
        a.firstTick != b.firstTick || a.hashTick != b.hashTick || a.hash != b.hash || a.count != b.count)
      return false;
    for (int i = 0; i < a.count; ++i)
      if (a.controls[i] != b.controls[i]) return false;
    return true;
  }
};

// Sent every 100 ms each way. Each side's clock counts milliseconds from its
// link's start (from 1: 0 means none): echoing the other's newest stamp with
// how long it was held gives the round trip; the sender's own stamp gives
// its clock; silentMs says how long the sender has heard nothing from the
// receiver, so a one-way outage is seen on both sides. Numbered, so the
// receiver can tell how many were lost on the way.
struct Alive {
  uint16_t seq = 0;
  uint32_t sentMs = 0;
  uint32_t echoMs = 0;
  uint16_t echoHeldMs = 0;
  uint16_t silentMs = 0;
  friend bool operator==(const Alive&, const Alive&) = default;
};

struct Desync {
  uint8_t bout = 0;
  int32_t tick = 0;
  friend bool operator==(const Desync&, const Desync&) = default;
};

struct Choice {
  uint8_t category = 0;
  uint8_t index = 0;
  bool ready = false;
  uint8_t delay = 1;  // the input delay the sender wants; the larger of the two counts
  friend bool operator==(const Choice&, const Choice&) = default;
};

struct Leave {
  LeaveReason reason = LeaveReason::kQuit;
  friend bool operator==(const Leave&, const Leave&) = default;
};

struct Rematch {
  uint8_t bout = 0;  // the bout just finished
  bool again = false;
  friend bool operator==(const Rematch&, const Rematch&) = default;
};

// The host names the bout's first moment on its own link clock, far enough
// ahead that the guest hears of it in time, and the delay both play with.
struct Start {
  uint8_t bout = 0;
  uint32_t atMs = 0;
  uint16_t leadMs = 0;  // how far ahead atMs was when sent: for a guest that cannot read the host's clock yet
  uint8_t delay = 1;
  friend bool operator==(const Start&, const Start&) = default;
};

using Message = std::variant<Hello, Welcome, Refuse, Inputs, Alive, Desync, Choice, Leave, Rematch, Start>;

}  // namespace varnel::net
