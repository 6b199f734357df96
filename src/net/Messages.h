#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "battle/TickInput.h"

namespace varnel::net {

// The messages two peers exchange. Each travels alone in one packet, its
// first byte naming it; PacketCodec turns them into bytes and back.
inline constexpr uint16_t kProtocolVersion = 1;
inline constexpr int kMaxNameBytes = 32;
inline constexpr int kMaxInputsPerPacket = 64;

enum class MessageType : uint8_t {
  kHello = 1,  // guest to host: who is asking to play
  kWelcome,    // host to guest: accepted, with the match's input delay
  kRefuse,     // either way: why the match cannot go on
  kInputs,     // bout inputs not yet acknowledged, with the clock figures
  kAlive,      // nothing to say: keeps the link's liveness figure fresh
  kDesync,     // the sender found the hashes differ at a tick
  kChoice,     // the sender's loadout choice
  kLeave,      // the sender ends the match
  kRematch,    // the sender's answer after a result
};

enum class RefuseReason : uint8_t { kVersion = 1, kRules, kBusy, kWeapon };
enum class LeaveReason : uint8_t { kQuit = 1, kDesync, kBackToPage };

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

struct Alive {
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

using Message = std::variant<Hello, Welcome, Refuse, Inputs, Alive, Desync, Choice, Leave, Rematch>;

}  // namespace varnel::net
