#pragma once

// The way to a room's other side, found on a thread of its own before the
// match starts, so the frame loop only asks whether it is done. On a UDP
// socket at the port the match will use: the router's mapping (the host
// waits for it, at most 2 s), the lobby, the probes. Once the host's guest or
// the guest's host answers, the socket is closed and the match's ENet takes
// the same port, whose mapping and punched hole are then its own. The room is
// closed at the lobby, and the mapping removed, when this goes (at the end of
// the match). The game does not use the relay: a pair that only it would
// join is told that no direct path answered.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "lobby/Endpoint.h"
#include "reach/PathFinder.h"

namespace varnel::reach {

class PortMapper;
class RoomPath;

// Ends a room on a thread of its own: its end may wait for the router
// (finishing the bounded discovery, taking the mapping back), which the frame
// loop must never do. The program's exit waits for the last room to end.
struct EndRoomAside {
  void operator()(RoomPath* room) const;
};
using RoomHandle = std::unique_ptr<RoomPath, EndRoomAside>;

class RoomPath {
 public:
  enum class Failure { kNone, kPort, kNoLobby, kUnknownRoom, kRefused, kNoPath };
  struct Outcome {
    Failure failure = Failure::kNone;
    std::string why;         // in words, for standard error
    lobby::Endpoint remote;  // the guest's: the host's address to join
    uint16_t localPort = 0;  // the port to play on
    PathKind kind = PathKind::kPunched;
  };

  // A host on `port`: makes a room and waits for its guest.
  static RoomHandle Host(const lobby::Endpoint& lobby, uint16_t port);
  // A guest joining room `code`.
  static RoomHandle Join(const lobby::Endpoint& lobby, const std::string& code);
  ~RoomPath();
  RoomPath(const RoomPath&) = delete;
  RoomPath& operator=(const RoomPath&) = delete;

  // The room's code once the lobby gave it (the host's), or the one joined.
  std::string Code() const;
  std::optional<Outcome> Result() const;

 private:
  RoomPath(const lobby::Endpoint& lobby, bool host, std::string code, uint16_t port);
  void Run();

  lobby::Endpoint lobby_;
  bool host_;
  uint16_t port_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string code_;
  uint64_t token_ = 0;
  std::optional<Outcome> outcome_;
  std::unique_ptr<PortMapper> mapper_;
  std::thread worker_;
};

}  // namespace varnel::reach
