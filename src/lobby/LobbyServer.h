#pragma once

// The lobby on a UDP socket: receives, hands each datagram to the Lobby,
// sends its answer back to where the datagram came from, expires rooms every
// second and logs a sum of what it did not answer every `summarySeconds`
// (when there was any), rather than a line per bad datagram.
#include <atomic>
#include <cstdio>
#include <string>

#include "lobby/Lobby.h"

namespace varnel::lobby {

class LobbyServer {
 public:
  LobbyServer(const LobbyLimits& limits, std::optional<RelayConfig> relay, std::FILE* log);
  ~LobbyServer();
  LobbyServer(const LobbyServer&) = delete;
  LobbyServer& operator=(const LobbyServer&) = delete;

  // Binds the socket; on failure says why in `error`.
  bool Open(const Endpoint& listen, std::string* error);
  // The address bound (the port chosen when 0 was asked).
  Endpoint Bound() const { return bound_; }
  // Serves until `stop` is set (checked at least every 200 ms).
  void Run(const std::atomic<bool>& stop, int summarySeconds = 60);
  void Say(const std::string& line);

 private:
  std::FILE* logFile_;
  Lobby lobby_;
  int socket_ = -1;
  Endpoint bound_;
};

}  // namespace varnel::lobby
