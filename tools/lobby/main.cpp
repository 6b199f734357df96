// varnel-lobby: introduces players who want to meet by a room code. It runs
// in the foreground, logs a line per room event on standard output, and stops
// on SIGINT or SIGTERM.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lobby/LobbyServer.h"

namespace {

std::atomic<bool> gStop{false};
void OnSignal(int) {
  gStop = true;
}

const char kHelp[] =
    "Usage: varnel-lobby [OPTION]...\n"
    "Introduces Varnel players by six-letter room codes: a host asks for a room,\n"
    "a guest or spectators join it by code, and each side is handed the other's\n"
    "addresses (and, with --relay, a TURN relay and short-lived credentials).\n"
    "It holds no accounts and carries no match traffic.\n"
    "\n"
    "  --listen ADDR:PORT        where to take UDP datagrams (default 0.0.0.0:7350;\n"
    "                            [::]:PORT takes IPv4 and IPv6)\n"
    "  --relay ADDR:PORT         the TURN server (coturn) handed to the players\n"
    "  --relay-secret-file FILE  coturn's static-auth-secret, the file's first line\n"
    "  --relay-ttl SECONDS       how long handed-out credentials last (default 3600)\n"
    "  --idle-seconds N          a room unused this long goes (default 600)\n"
    "  --max-rooms N             rooms at once (default 10000)\n"
    "  --max-spectators N        spectators per room (default 16)\n"
    "  --rooms-per-address N     live rooms one address may host (default 4)\n"
    "  --rate N                  datagrams per second per address (default 20,\n"
    "                            bursts of twice that)\n"
    "  --summary-seconds N       how often to log the sum of refused, malformed and\n"
    "                            rate-limited datagrams (default 60)\n"
    "  --help                    this text\n"
    "\n"
    "Exit status: 0 when stopped by a signal, 2 for a bad option, 1 when it cannot\n"
    "listen or read the secret.\n";

bool Number(const std::string& text, long low, long high, long* out) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  *out = std::strtol(text.c_str(), nullptr, 10);
  return *out >= low && *out <= high;
}

int Bad(const std::string& why) {
  std::fprintf(stderr, "varnel-lobby: %s (see --help)\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace varnel::lobby;
  std::vector<std::string> args(argv + 1, argv + argc);
  Endpoint listen = *Endpoint::Parse("0.0.0.0:7350");
  std::optional<Endpoint> relayAt;
  std::string secretFile;
  long relayTtl = 3600, summary = 60;
  LobbyLimits limits;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    static const std::vector<std::string> kTakesValue = {
        "--listen",    "--relay",          "--relay-secret-file", "--relay-ttl", "--idle-seconds",
        "--max-rooms", "--max-spectators", "--rooms-per-address", "--rate",      "--summary-seconds"};
    if (std::find(kTakesValue.begin(), kTakesValue.end(), a) == kTakesValue.end())
      return Bad("unknown option " + a);
    if (i + 1 >= args.size()) return Bad(a + " needs a value");
    const std::string& v = args[++i];
    long n = 0;
    if (a == "--listen") {
      auto e = Endpoint::Parse(v, true);
      if (!e) return Bad("--listen wants ADDR:PORT with a numeric address, not " + v);
      listen = *e;
    } else if (a == "--relay") {
      relayAt = Endpoint::Parse(v);
      if (!relayAt) return Bad("--relay wants ADDR:PORT with a numeric address, not " + v);
    } else if (a == "--relay-secret-file") {
      secretFile = v;
    } else if (a == "--relay-ttl" && Number(v, 60, 86400, &n)) {
      relayTtl = n;
    } else if (a == "--idle-seconds" && Number(v, 1, 86400, &n)) {
      limits.idleSeconds = n;
    } else if (a == "--max-rooms" && Number(v, 1, 10000000, &n)) {
      limits.maxRooms = size_t(n);
    } else if (a == "--max-spectators" && Number(v, 0, 64, &n)) {
      limits.maxSpectators = size_t(n);
    } else if (a == "--rooms-per-address" && Number(v, 1, 1000, &n)) {
      limits.roomsPerAddress = size_t(n);
    } else if (a == "--rate" && Number(v, 1, 100000, &n)) {
      limits.datagramsPerSecond = double(n);
      limits.datagramBurst = double(2 * n);
    } else if (a == "--summary-seconds" && Number(v, 1, 86400, &n)) {
      summary = n;
    } else {
      return Bad("bad value " + v + " for " + a);
    }
  }
  if (relayAt.has_value() != !secretFile.empty()) return Bad("--relay and --relay-secret-file go together");
  std::optional<RelayConfig> relay;
  if (relayAt) {
    std::ifstream in(secretFile);
    std::string secret;
    if (!in || !std::getline(in, secret) || secret.empty()) {
      std::fprintf(stderr, "varnel-lobby: cannot read a secret from %s\n", secretFile.c_str());
      return 1;
    }
    relay = RelayConfig{*relayAt, secret, relayTtl};
  }
  LobbyServer server(limits, relay, stdout);
  std::string error;
  if (!server.Open(listen, &error)) {
    std::fprintf(stderr, "varnel-lobby: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  server.Say("listening on " + server.Bound().ToString() +
             (relay ? ", relay " + relay->server.ToString() : ", no relay"));
  server.Run(gStop, int(summary));
  server.Say("stopped");
  return 0;
}
