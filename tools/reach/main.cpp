// varnel-reach: finds a path to another player through the lobby and the
// home routers, then connects ENet over it on the same UDP socket, the way a
// match does, and measures the link. The namespace tests and the benchmark
// run it behind real NATs; each line it prints is one step, with the
// milliseconds since it started.
//
//   varnel-reach --lobby ADDR:PORT --host [--expect N]     make a room, serve N peers
//   varnel-reach --lobby ADDR:PORT --join CODE | --watch CODE
//   without --lobby: the host prints a direct code (its router's mapping),
//   which --join takes
//   [--port P] [--no-map] [--pings N] [--bound SECONDS]
#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lobby/DirectCode.h"
#include "reach/PathFinder.h"
#include "reach/PortMapper.h"

namespace {

using varnel::lobby::Endpoint;
using namespace varnel::reach;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
int64_t gStart = NowMs();

void Say(const std::string& line) {
  std::printf("%6lld ms  %s\n", (long long)(NowMs() - gStart), line.c_str());
  std::fflush(stdout);
}

ENetAddress ToEnet(const Endpoint& e) {
  ENetAddress a;
  std::memcpy(&a.host, e.address.data(), 4);  // network order, as ENet keeps it
  a.port = e.port;
  return a;
}
Endpoint FromEnet(const ENetAddress& a) {
  Endpoint e;
  std::memcpy(e.address.data(), &a.host, 4);
  e.port = a.port;
  return e;
}

// This machine's IPv4 addresses but loopback, with our port: the LAN candidates.
std::vector<Endpoint> LanCandidates(uint16_t port) {
  std::vector<Endpoint> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i && out.size() < 3; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    auto e = Endpoint::FromSockaddr(i->ifa_addr, sizeof(sockaddr_in));
    if (!e || e->address[0] == 127) continue;
    e->port = port;
    out.push_back(*e);
  }
  freeifaddrs(list);
  return out;
}

PathFinder* gFinder = nullptr;

// Every datagram on ENet's socket passes here first: the finder's (lobby
// answers, probes) stop here, the rest is ENet's.
int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
  if (!gFinder) return 0;
  Endpoint from = FromEnet(host->receivedAddress);
  return gFinder->Receive(from, {host->receivedData, host->receivedDataLength}, NowMs()) ? 1 : 0;
}

int Usage(const char* why) {
  std::fprintf(stderr, "varnel-reach: %s\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<Endpoint> lobbyAt;
  PathFinder::Role role = PathFinder::Role::kHost;
  std::string code;
  int port = 0, expect = 1, pings = 20, boundSeconds = 30;
  bool map = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : ""; };
    if (a == "--lobby")
      lobbyAt = Endpoint::Parse(value());
    else if (a == "--host")
      role = PathFinder::Role::kHost;
    else if (a == "--join")
      role = PathFinder::Role::kGuest, code = value();
    else if (a == "--watch")
      role = PathFinder::Role::kSpectator, code = value();
    else if (a == "--port")
      port = std::atoi(value().c_str());
    else if (a == "--expect")
      expect = std::atoi(value().c_str());
    else if (a == "--pings")
      pings = std::atoi(value().c_str());
    else if (a == "--bound")
      boundSeconds = std::atoi(value().c_str());
    else if (a == "--no-map")
      map = false;
    else
      return Usage(("unknown option " + a).c_str());
  }
  if (lobbyAt && lobbyAt->family != 4) return Usage("--lobby wants an IPv4 ADDR:PORT");
  // Without a lobby a joiner's code is a direct code, the host's address in it.
  std::optional<Endpoint> direct;
  if (!lobbyAt && role != PathFinder::Role::kHost) {
    direct = varnel::lobby::EndpointOfDirectCode(code);
    if (!direct) return Usage("without --lobby the code must be a direct code (twelve letters)");
  }
  if (enet_initialize() != 0) return Usage("ENet did not start");

  ENetAddress bindAt{ENET_HOST_ANY, uint16_t(port)};
  ENetHost* host =
      enet_host_create(&bindAt, role == PathFinder::Role::kHost ? size_t(expect) + 1 : 1, 2, 0, 0);
  if (!host) return Usage("cannot bind the UDP port");
  ENetAddress bound;
  enet_socket_get_address(host->socket, &bound);
  Say("socket on port " + std::to_string(bound.port));

  std::unique_ptr<PortMapper> mapper;
  std::vector<Endpoint> own;
  bool haveMapping = false, mappingSaid = !map;
  auto sayMapping = [&](const std::optional<PortMapper::Mapping>& r) {
    mappingSaid = true;
    if (r && r->method != PortMapper::Method::kNone) {
      Say("mapped " + r->external.ToString() + " by " + PortMapper::Name(r->method));
      haveMapping = true;
      return true;
    }
    Say("no mapping: " + (r ? r->why : std::string("the router did not answer within 2 s")));
    return false;
  };
  if (map) {
    // Asked off this thread. The host waits for it (at most 2 s), as its
    // room should offer the mapping; a joiner starts at once and tells the
    // lobby the mapping when it comes.
    mapper = std::make_unique<PortMapper>(bound.port);
    if (role == PathFinder::Role::kHost) {
      int64_t until = NowMs() + 2000;
      while (!mapper->Result() && NowMs() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      auto r = mapper->Result();
      if (sayMapping(r) && r->external.address[0] != 0) own.push_back(r->external);
    }
  }
  for (const Endpoint& e : LanCandidates(bound.port)) own.push_back(e);
  if (!lobbyAt && role == PathFinder::Role::kHost) {
    auto r = mapper ? mapper->Result() : std::nullopt;
    if (!r || r->method == PortMapper::Method::kNone || r->external.address[0] == 0) {
      Say("no lobby given, and the router grants no mapping: a lobby address is needed");
      enet_host_destroy(host);
      return 1;
    }
    Say("code " + varnel::lobby::DirectCodeOf(r->external) + " (no lobby: the router's mapping)");
  }

  PathFinder::Config config;
  config.lobby = lobbyAt.value_or(Endpoint::V4(0, 1));
  config.role = role;
  config.code = code;
  config.ownCandidates = own;
  config.haveMapping = haveMapping;
  getrandom(&config.nonce, sizeof config.nonce, 0);
  PathFinder finder(config, [host](const Endpoint& to, std::span<const uint8_t> bytes) {
    ENetAddress a = ToEnet(to);
    ENetBuffer b{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    enet_socket_send(host->socket, &a, &b, 1);
  });
  gFinder = &finder;
  host->intercept = Intercept;

  // Through the relay, ENet talks to a loopback socket of ours, which
  // forwards to the relay and back: ENet needs no idea of TURN.
  int loop = -1;
  uint16_t loopPort = 0;
  std::optional<Endpoint> relayPeer;
  finder.OnRelayed([&](const Endpoint& from, std::span<const uint8_t> data) {
    if (loop < 0 || !relayPeer || !(from == *relayPeer)) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(bound.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(loop, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  });

  // What ENet sent to the loopback socket goes out through the relay.
  auto pump = [&] {
    uint8_t buffer[2048];
    for (ssize_t n; loop >= 0 && (n = recv(loop, buffer, sizeof buffer, 0)) > 0;)
      finder.SendRelayed(*relayPeer, {buffer, size_t(n)});
  };
  const int64_t deadline = NowMs() + boundSeconds * 1000;
  bool roomSaid = false;
  size_t pathsSaid = 0, gaveUpSaid = 0;
  ENetPeer* link = nullptr;
  if (direct) {
    Say("path mapped to host at " + direct->ToString() + " (a direct code)");
    ENetAddress a = ToEnet(*direct);
    link = enet_host_connect(host, &a, 2, 0);
  }
  int finished = 0, lost = 0, sent = 0, echoed = 0, status = 1;
  std::vector<int64_t> rtts;
  int64_t pingAt = 0;
  std::vector<std::string> said(16);
  while (NowMs() < deadline) {
    if (!mappingSaid && mapper->Result()) {
      auto r = mapper->Result();
      if (sayMapping(r)) finder.SetMapping(r->external);
    }
    if (lobbyAt) finder.Step(NowMs());
    if (!finder.Failure().empty()) {
      Say(finder.Failure());
      break;
    }
    if (!roomSaid && finder.Seen()) {
      roomSaid = true;
      Say(std::string(role == PathFinder::Role::kHost ? "room " : "joining ") + finder.Code() + " seen as " +
          (finder.Seen() ? finder.Seen()->ToString() : "?"));
    }
    for (const PeerPath& p : finder.Peers()) {
      std::string who = p.index == 255 ? "host"
                                       : (p.role == varnel::lobby::Role::kGuest ? "guest " : "spectator ") +
                                             std::to_string(p.index);
      std::string key = p.chosen ? "found" : p.gaveUp ? "gave up" : "";
      size_t slot = p.index == 255 ? 15 : std::min<size_t>(p.index, 14);
      if (key.empty() || said[slot] == key) continue;
      said[slot] = key;
      if (p.chosen) {
        ++pathsSaid;
        Say("path " + std::string(PathKindName(p.kind)) + " to " + who + " at " + p.chosen->ToString() +
            " after " + std::to_string(p.foundMs - p.startedMs) + " ms of probing");
        if (role != PathFinder::Role::kHost && !link) {
          ENetAddress a = ToEnet(*p.chosen);
          if (p.viaRelay) {
            loop = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
            sockaddr_in l{};
            l.sin_family = AF_INET;
            l.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t n = sizeof l;
            bind(loop, reinterpret_cast<sockaddr*>(&l), sizeof l);
            getsockname(loop, reinterpret_cast<sockaddr*>(&l), &n);
            loopPort = ntohs(l.sin_port);
            relayPeer = *p.chosen;
            a.host = htonl(INADDR_LOOPBACK);
            a.port = loopPort;
            Say("through the relay " + finder.Turn()->Relayed().ToString() +
                ", ENet at 127.0.0.1:" + std::to_string(loopPort));
          }
          link = enet_host_connect(host, &a, 2, 0);
        }
      } else {
        ++gaveUpSaid;
        Say("no path to " + who + " answered" +
            (finder.Relay() ? " directly within 3 s nor through the relay"
                            : " within 3 s: a relay is needed") +
            (finder.Turn() && !finder.Turn()->Failure().empty() ? " (" + finder.Turn()->Failure() + ")"
                                                                : ""));
      }
    }
    if (role != PathFinder::Role::kHost && gaveUpSaid > 0) break;
    for (const PeerPath& p : finder.Peers()) {
      size_t slot = p.index == 255 ? 15 : std::min<size_t>(p.index, 14);
      if (p.directGaveUp && !p.chosen && !p.gaveUp && finder.Relay() && said[slot].empty()) {
        said[slot] = "relay";
        Say("no direct path answered within 3 s; trying the relay");
      }
    }
    pump();

    ENetEvent ev;
    while (enet_host_service(host, &ev, 0) > 0) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT) {
        // A link gone quiet for 3 s is gone, as in a match.
        enet_peer_timeout(ev.peer, 0, 2000, 3000);
        Say("enet connected with " + FromEnet(ev.peer->address).ToString());
        if (role != PathFinder::Role::kHost) pingAt = 0;
      } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        if (role == PathFinder::Role::kHost) {
          // Echo, so the other side measures the round trip.
          ENetPacket* back =
              enet_packet_create(ev.packet->data, ev.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
          enet_peer_send(ev.peer, 0, back);
        } else if (ev.packet->dataLength == sizeof(int64_t)) {
          int64_t at;
          std::memcpy(&at, ev.packet->data, sizeof at);
          rtts.push_back(NowMs() - at);
          ++echoed;
        }
        enet_packet_destroy(ev.packet);
      } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
        if (role == PathFinder::Role::kHost) {
          ++finished;
          // A peer that finished says so in its disconnect; one that went
          // silent was timed out.
          if (ev.data != 1) {
            ++lost;
            Say("peer gone: the other side stopped answering");
          }
          Say("peer done (" + std::to_string(finished) + " of " + std::to_string(expect) + ")");
        } else {
          Say("the other side stopped answering");
          link = nullptr;
          break;
        }
      }
    }
    if (role != PathFinder::Role::kHost && sent > 0 && !link) break;
    if (role == PathFinder::Role::kHost && finished >= expect) {
      status = lost == 0 ? 0 : 1;
      break;
    }
    if (link && link->state == ENET_PEER_STATE_CONNECTED) {
      if (sent < pings && NowMs() - pingAt >= 50) {
        pingAt = NowMs();
        ENetPacket* p = enet_packet_create(&pingAt, sizeof pingAt, ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(link, 0, p);
        ++sent;
      }
      if (echoed >= pings) {
        std::sort(rtts.begin(), rtts.end());
        Say("round trip median " + std::to_string(rtts[rtts.size() / 2]) + " ms over " +
            std::to_string(echoed) + " pings");
        enet_peer_disconnect_later(link, 1);
        // Let the disconnect reach the host before the socket goes.
        int64_t until = NowMs() + 1000;
        while (NowMs() < until && enet_host_service(host, &ev, 5) >= 0) {
          if (ev.type == ENET_EVENT_TYPE_DISCONNECT) break;
          pump();
        }
        status = 0;
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (status != 0 && NowMs() >= deadline) Say("gave up after " + std::to_string(boundSeconds) + " s");
  finder.CloseRoom();
  finder.ReleaseRelay();
  gFinder = nullptr;
  if (loop >= 0) close(loop);
  enet_host_flush(host);
  if (mapper) {
    mapper->Remove();
    if (haveMapping) Say("mapping removed");
  }
  enet_host_destroy(host);
  enet_deinitialize();
  Say(status == 0 ? "done" : "failed");
  return status;
}
