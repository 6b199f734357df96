/*
 * Connects the lobby's logic to a UDP socket, the clocks, a random source and a log. Open must
 * succeed before Run, which loops until told to stop: wait for datagrams, pass each to the lobby,
 * send back its answer, then do the timed expiry and summary. The bound address that Open records
 * decides in Run which form replies to IPv4 peers take. The lobby logs through Say, so its lines
 * and the server's share one file and format.
 */
#include "lobby/LobbyServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace varnel::lobby {

namespace {

uint64_t SystemRandom() {
  uint64_t v = 0;
  // Codes and tokens must not be guessable from earlier ones: the kernel's
  // generator, not a seeded one.
  while (getrandom(&v, sizeof v, 0) != ssize_t(sizeof v)) {
  }
  return v;
}

LobbyTime Now() {
  using namespace std::chrono;
  // The steady clock measures idle time and rates, so setting the system clock doesn't expire
  // rooms; wall-clock seconds serve the relay credentials.
  return {duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count(),
          duration_cast<seconds>(system_clock::now().time_since_epoch()).count()};
}

}  // namespace

// The log callback holds this, so the server must stay at one address while lobby_ can log.
LobbyServer::LobbyServer(const LobbyLimits& limits, std::optional<RelayConfig> relay, std::FILE* log)
    : logFile_(log),
      lobby_(limits, std::move(relay), SystemRandom, [this](const std::string& l) { Say(l); }) {}

LobbyServer::~LobbyServer() {
  if (socket_ >= 0) close(socket_);
}

void LobbyServer::Say(const std::string& line) {
  std::time_t t = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
  std::fprintf(logFile_, "%s %s\n", stamp, line.c_str());
  std::fflush(logFile_);
}

bool LobbyServer::Open(const Endpoint& listen, std::string* error) {
  socket_ = socket(listen.family == 6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) {
    *error = std::string("cannot make a UDP socket: ") + std::strerror(errno);
    return false;
  }
  // Done before bind, as Linux refuses the change on a bound socket.
  if (listen.family == 6) {
    int off = 0;  // [::] takes IPv4 peers too
    setsockopt(socket_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
  }
  sockaddr_storage a;
  socklen_t n = listen.ToSockaddr(&a);
  if (bind(socket_, reinterpret_cast<sockaddr*>(&a), n) != 0) {
    *error = "cannot listen on " + listen.ToString() + ": " + std::strerror(errno);
    return false;
  }
  n = sizeof a;
  // Reads back the address in effect, since with a listen port of 0 the system picks one.
  getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &n);
  bound_ = Endpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&a), n).value_or(listen);
  return true;
}

void LobbyServer::Run(const std::atomic<bool>& stop, int summarySeconds) {
  int64_t nextExpire = Now().monotonicMs + 1000;
  int64_t nextSum = Now().monotonicMs + summarySeconds * 1000;
  LobbyCounts lastSum;
  uint8_t buffer[2048];
  while (!stop.load()) {
    pollfd p{socket_, POLLIN, 0};
    // The 200 ms limit lets stop and the timers be checked even without traffic.
    int ready = poll(&p, 1, 200);
    LobbyTime now = Now();
    // Up to a bounded batch per wake, so expiry and stop are never starved.
    for (int i = 0; ready > 0 && i < 256; ++i) {
      sockaddr_storage from;
      socklen_t fromLength = sizeof from;
      // MSG_TRUNC makes got the datagram's full length: 3000 bytes give a length of 2048 below,
      // still over the decoder's 256.
      ssize_t got = recvfrom(socket_, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC,
                             reinterpret_cast<sockaddr*>(&from), &fromLength);
      // An empty queue ends the batch. A result of 0 is an empty datagram, so it goes on to the
      // lobby.
      if (got < 0) break;
      std::optional<Endpoint> sender = Endpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&from), fromLength);
      if (!sender || sender->port == 0) continue;
      // A datagram cut short by the buffer is far too long anyway; the
      // decoder drops it by its size.
      size_t length = std::min(size_t(got), sizeof buffer);
      auto answer = lobby_.Handle(*sender, {buffer, length}, now);
      if (!answer) continue;
      sockaddr_storage to;
      socklen_t toLength = sender->ToSockaddr(&to);
      if (bound_.family == 6 && sender->family == 4) {
        // The dual-stack socket wants the IPv4-mapped form back.
        sockaddr_in6 mapped{};
        mapped.sin6_family = AF_INET6;
        mapped.sin6_port = htons(sender->port);
        mapped.sin6_addr.s6_addr[10] = mapped.sin6_addr.s6_addr[11] = 0xff;
        std::memcpy(mapped.sin6_addr.s6_addr + 12, sender->address.data(), 4);
        std::memcpy(&to, &mapped, sizeof mapped);
        toLength = sizeof mapped;
      }
      sendto(socket_, answer->data(), answer->size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to),
             toLength);
    }
    // Runs after the batch, so a poll just read renews its room before expiry is checked.
    if (now.monotonicMs >= nextExpire) {
      lobby_.Expire(now);
      nextExpire = now.monotonicMs + 1000;
    }
    if (now.monotonicMs >= nextSum) {
      const LobbyCounts& c = lobby_.Counts();
      // Counts are running totals, so the differences cover one interval. Answered requests alone
      // print nothing, yet lastSum still moves on.
      if (c.malformed != lastSum.malformed || c.limited != lastSum.limited || c.refused != lastSum.refused)
        Say("since the last sum: " + std::to_string(c.answered - lastSum.answered) + " answered, " +
            std::to_string(c.refused - lastSum.refused) + " refused, " +
            std::to_string(c.malformed - lastSum.malformed) + " malformed, " +
            std::to_string(c.limited - lastSum.limited) + " over the rate limit; " +
            std::to_string(lobby_.Rooms()) + " rooms");
      lastSum = c;
      nextSum = now.monotonicMs + summarySeconds * 1000;
    }
  }
}

}  // namespace varnel::lobby
