#pragma once

// A TURN client (RFC 8656) for one relayed address on a socket it does not
// own: Allocate with the long-term credentials the lobby made (answering the
// server's 401 with its realm and nonce), permissions for the peer's address,
// and data both ways as Send and Data indications. It keeps the allocation
// and the permissions refreshed while it lives and releases the allocation
// at Release(). Only what a two-peer match needs; no TCP, no TLS, no channels
// (an indication's 36 bytes a datagram do not matter at 60 inputs a second).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lobby/Endpoint.h"

namespace varnel::reach {

class TurnClient {
 public:
  enum class State { kAllocating, kAllocated, kFailed, kReleased };
  using Send = std::function<void(const lobby::Endpoint&, std::span<const uint8_t>)>;
  struct Delivery {
    lobby::Endpoint peer;
    std::vector<uint8_t> data;
  };

  TurnClient(lobby::Endpoint server, std::string username, std::string password, Send send, uint64_t seed);

  void Step(int64_t nowMs);
  // A datagram from the server; the peer's data when it was a Data indication.
  std::optional<Delivery> Receive(std::span<const uint8_t> datagram, int64_t nowMs);
  // Lets the peer at this address (any port) send to the relayed address.
  void Permit(const lobby::Endpoint& peer);
  void SendTo(const lobby::Endpoint& peer, std::span<const uint8_t> data);
  void Release();

  State state() const { return state_; }
  bool Permitted() const { return permitted_; }
  const lobby::Endpoint& Relayed() const { return relayed_; }
  const lobby::Endpoint& Server() const { return server_; }
  const std::string& Failure() const { return failure_; }

  // STUN's framing, for tests and the codec's own use.
  static bool IsStun(std::span<const uint8_t> datagram);

 private:
  struct Pending {
    uint16_t method = 0;
    std::array<uint8_t, 12> id{};
    std::vector<uint8_t> bytes;
    int64_t sentMs = -1;
    int tries = 0;
  };
  void Request(uint16_t method, int64_t nowMs);
  std::vector<uint8_t> Build(uint16_t method, const std::array<uint8_t, 12>& id);

  lobby::Endpoint server_;
  std::string username_, password_, realm_, nonce_;
  Send send_;
  uint64_t seed_;
  State state_ = State::kAllocating;
  std::optional<Pending> pending_;
  lobby::Endpoint relayed_;
  std::vector<lobby::Endpoint> permits_;
  bool permitted_ = false;
  bool permitDue_ = false;
  int64_t lifetimeSeconds_ = 600;
  int64_t allocatedMs_ = 0, permittedMs_ = 0;
  std::string failure_;
};

}  // namespace varnel::reach
