/*
 * Takes one room from a bound UDP socket to a path, on a worker thread. Run() starts the port
 * mapper, then loops: it steps the PathFinder, copies its code and token out under the mutex,
 * looks for a failure or a chosen peer, and feeds it what the socket received. A direct path ends
 * the loop, while a relayed one keeps the thread forwarding between a loopback socket and the
 * relay until the room is destroyed. The destructor stops and joins the thread before it closes
 * the room at the lobby and drops the mapping, and RoomHandle passes that wait to the RoomEnder
 * thread.
 */
#include "reach/RoomPath.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>

#include "lobby/LobbyCodec.h"
#include "reach/PortMapper.h"

namespace varnel::reach {

namespace {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// This machine's IPv4 addresses but loopback, at `port`: the LAN candidates.
std::vector<lobby::Endpoint> LanCandidates(uint16_t port) {
  std::vector<lobby::Endpoint> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  // Three addresses at most, so a machine with many interfaces does not swell the candidate list.
  // An entry may have no address at all, hence the null check below.
  for (ifaddrs* i = list; i && out.size() < 3; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    auto e = lobby::Endpoint::FromSockaddr(i->ifa_addr, sizeof(sockaddr_in));
    if (!e || e->address[0] == 127) continue;
    e->port = port;
    out.push_back(*e);
  }
  freeifaddrs(list);
  return out;
}

void SendTo(int fd, const lobby::Endpoint& to, std::span<const uint8_t> bytes) {
  sockaddr_storage a;
  socklen_t n = to.ToSockaddr(&a);
  // The result is not looked at: a datagram the kernel will not take at once is lost like one lost
  // on the way.
  sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a), n);
}

}  // namespace

RoomHandle RoomPath::Host(const lobby::Endpoint& lobby, uint16_t port) {
  return RoomHandle(new RoomPath(lobby, true, "", port));
}

RoomHandle RoomPath::Join(const lobby::Endpoint& lobby, const std::string& code) {
  // Port 0 lets the kernel choose; Run() reads the choice back with getsockname.
  return RoomHandle(new RoomPath(lobby, false, code, 0));
}

RoomPath::RoomPath(const lobby::Endpoint& lobby, bool host, std::string code, uint16_t port)
    : lobby_(lobby), host_(host), port_(port), code_(std::move(code)) {
  worker_ = std::thread([this] { Run(); });
}

RoomPath::~RoomPath() {
  // The worker sees this at its next turn, after a 5 ms sleep or a 10 ms poll at most, plus the
  // work of that turn. Once it is joined, no other thread touches mapper_.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  // A nonzero token means the lobby did make a room; without one there is nothing to close.
  if (host_ && token_ != 0) {
    // The room is done: told from a socket of its own (the lobby goes by the
    // token), once; a lost word leaves the room to expire.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
      SendTo(fd, lobby_, lobby::LobbyCodec::Encode(lobby::Close{1, code_, token_}));
      close(fd);
    }
  }
  mapper_.reset();  // removes the mapping
}

std::string RoomPath::Code() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return code_;
}

std::optional<RoomPath::Outcome> RoomPath::Result() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outcome_;
}

void RoomPath::Run() {
  auto finish = [&](Outcome o) {
    std::lock_guard<std::mutex> lock(mutex_);
    outcome_ = o;
  };
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port_);
  socklen_t n = sizeof at;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&at), &n) != 0) {
    if (fd >= 0) close(fd);
    finish({Failure::kPort, "the port is in use", {}, port_, {}});
    return;
  }
  // The bound port, not port_, which is 0 for a guest. The mapping and the LAN candidates must
  // name the port the probes leave from.
  const uint16_t port = ntohs(at.sin_port);
  mapper_ = std::make_unique<PortMapper>(port);
  std::vector<lobby::Endpoint> own;
  bool mapped = false;
  if (host_) {
    // The host holds back its first word to the lobby so that the mapping can be among its
    // candidates from the start. A guest does not wait and hands its mapping over in the loop
    // below.
    int64_t until = NowMs() + 2000;
    while (!mapper_->Result() && NowMs() < until && !stop_)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto r = mapper_->Result();
    mapped = r && r->method != PortMapper::Method::kNone;
    if (mapped && r->external.address[0] != 0) own.push_back(r->external);
  }
  for (const lobby::Endpoint& e : LanCandidates(port)) own.push_back(e);
  PathFinder::Config c;
  c.lobby = lobby_;
  c.role = host_ ? PathFinder::Role::kHost : PathFinder::Role::kGuest;
  c.code = code_;
  c.ownCandidates = own;
  c.haveMapping = mapped;
  getrandom(&c.nonce, sizeof c.nonce, 0);
  PathFinder finder(c, [fd](const lobby::Endpoint& to, std::span<const uint8_t> b) { SendTo(fd, to, b); });
  // Through the relay, the match's ENet talks to a loopback socket of ours,
  // and this thread forwards between it and the relay for as long as the
  // match lives.
  int loop = -1;
  std::optional<lobby::Endpoint> relayPeer;
  sockaddr_storage enet{};
  socklen_t enetLength = 0;
  finder.OnRelayed([&](const lobby::Endpoint& from, std::span<const uint8_t> data) {
    // Until ENet has sent its first datagram its address is unknown, and what the relay brings is
    // dropped. Data from a peer other than the chosen one is dropped too.
    if (loop >= 0 && relayPeer && from == *relayPeer && enetLength > 0)
      sendto(loop, data.data(), data.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&enet), enetLength);
  });
  bool mappingTold = host_, found = false;
  uint8_t buffer[2048];
  while (!stop_) {
    if (!mappingTold && mapper_->Result()) {
      mappingTold = true;
      auto r = mapper_->Result();
      if (r->method != PortMapper::Method::kNone) finder.SetMapping(r->external);
    }
    finder.Step(NowMs());
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Fills only an empty code, so a room's code does not change once it is set.
      if (host_ && code_.empty() && !finder.Code().empty()) code_ = finder.Code();
      token_ = finder.Token();
    }
    if (!found && !finder.Failure().empty()) {
      const std::string& why = finder.Failure();
      // The kind of failure is read from the finder's wording: "no answer" means kNoLobby, "no
      // room" means kUnknownRoom, anything else kRefused. Whoever rewords those messages must
      // change this too.
      Failure f = why.find("no answer") != std::string::npos ? Failure::kNoLobby
                  : why.find("no room") != std::string::npos ? Failure::kUnknownRoom
                                                             : Failure::kRefused;
      finish({f, why, {}, port, {}});
      break;
    }
    bool done = false;
    for (const PeerPath& p : finder.Peers()) {
      // A path to a spectator does not end the host's search, which is for its guest. Once found
      // is set, no peer is looked at again and the outcome stays as it is.
      if (found || (host_ && p.role != lobby::Role::kGuest)) continue;
      // A guest goes on until the host has asked it too, so the host's
      // finder knows the path before the guest's socket is ENet's.
      if (p.chosen && (host_ || p.askedBy || NowMs() - p.foundMs > 2000)) {
        // The 2000 ms cap the wait for the host's probe: a guest whose path was found at 5000 goes
        // on at 7001 even if none came.
        found = true;
        if (!host_ && p.viaRelay) {
          loop = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
          sockaddr_in l{};
          l.sin_family = AF_INET;
          l.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
          socklen_t ln = sizeof l;
          bind(loop, reinterpret_cast<sockaddr*>(&l), sizeof l);
          getsockname(loop, reinterpret_cast<sockaddr*>(&l), &ln);
          relayPeer = *p.chosen;
          // The match is given the loopback port as its remote and 0 as its own port, because fd
          // stays in use here. done stays false, so the loop goes on as the forwarder.
          finish({Failure::kNone, "", lobby::Endpoint::V4(INADDR_LOOPBACK, ntohs(l.sin_port)), 0, p.kind});
        } else {
          finish({Failure::kNone, "", *p.chosen, port, p.kind});
          done = true;
        }
      } else if (p.gaveUp && !host_) {
        // Only a guest ends here; a host whose peer gave up stays in the loop.
        finish(
            {Failure::kNoPath, "no path to the host answered (directly, nor through a relay)", {}, port, {}});
        done = true;
      }
    }
    if (done) break;
    pollfd pf[2] = {{fd, POLLIN, 0}, {loop, POLLIN, 0}};
    // The 10 ms limit keeps Step() running, and stop_ noticed, when nothing arrives. The second
    // entry counts only while the loopback socket exists.
    if (poll(pf, loop >= 0 ? 2 : 1, 10) <= 0) continue;
    // At most 64 datagrams a turn, so a busy socket cannot hold off the finder's next step.
    for (int i = 0; i < 64; ++i) {
      sockaddr_storage from;
      socklen_t fl = sizeof from;
      ssize_t got =
          recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fl);
      if (got < 0) break;
      auto sender = lobby::Endpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&from), fl);
      if (sender) finder.Receive(*sender, {buffer, size_t(got)}, NowMs());
    }
    for (int i = 0; loop >= 0 && i < 64; ++i) {
      sockaddr_storage from;
      socklen_t fl = sizeof from;
      ssize_t got =
          recvfrom(loop, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fl);
      if (got < 0) break;
      auto sender = lobby::Endpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&from), fl);
      // Only this machine's ENet; the first to speak is it.
      if (!sender || sender->address[0] != 127) continue;
      if (enetLength == 0) {
        enet = from;
        enetLength = fl;
      }
      // relayPeer is set in the same branch that opens loop, so it has a value whenever this line
      // is reached.
      finder.SendRelayed(*relayPeer, {buffer, size_t(got)});
    }
  }
  // Must come before close(fd): the finder sends through that socket.
  finder.ReleaseRelay();
  if (loop >= 0) close(loop);
  close(fd);
}

namespace {

// The one thread that ends rooms, started with the first; its own end (the
// program's exit) waits for the rooms still ending.
class RoomEnder {
 public:
  static RoomEnder& Instance() {
    static RoomEnder ender;
    return ender;
  }
  void Take(RoomPath* room) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      rooms_.emplace_back(room);
      // Started under the lock and only once; later rooms join the queue of the same thread.
      if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
  }
  ~RoomEnder() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return quit_ || !rooms_.empty(); });
      // An empty queue after the wait means quit_ is set. Rooms still queued at exit are therefore
      // ended before the thread returns.
      if (rooms_.empty()) return;
      std::unique_ptr<RoomPath> room = std::move(rooms_.front());
      rooms_.pop_front();
      // The room is destroyed without the lock, so a Take() from the frame loop does not wait for
      // a router.
      lock.unlock();
      room.reset();
      lock.lock();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<RoomPath>> rooms_;
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace

void EndRoomAside::operator()(RoomPath* room) const {
  if (room) RoomEnder::Instance().Take(room);
}

}  // namespace varnel::reach
