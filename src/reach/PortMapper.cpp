/*
 * Gets one UDP port forwarded by the home router, on a worker thread that the constructor starts.
 * The thread tries UPnP and, if that yields nothing, NAT-PMP in the time left. Whichever succeeds
 * writes mapping_ under the mutex, and done_ is set last, so Result() gives nothing until the
 * outcome is complete. Remove() joins the thread before it reads the mapping, so a removal cannot
 * overtake an asking still under way.
 */
#include "reach/PortMapper.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <natpmp.h>
#include <sys/select.h>

#include <chrono>

namespace varnel::reach {

namespace {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr int kLeaseSeconds = 3600;  // renewed by nobody: a forgotten mapping lapses within the hour

}  // namespace

PortMapper::PortMapper(uint16_t localPort, int boundMs) : localPort_(localPort), boundMs_(boundMs) {
  // Started in the body, not the initializer list: by then even removed_, declared after worker_,
  // is initialised.
  worker_ = std::thread([this] { Ask(); });
}

PortMapper::~PortMapper() {
  Remove();
}

const char* PortMapper::Name(Method m) {
  switch (m) {
    case Method::kUpnp:
      return "UPnP";
    case Method::kNatPmp:
      return "NAT-PMP";
    default:
      return "none";
  }
}

std::optional<PortMapper::Mapping> PortMapper::Result() const {
  if (!done_.load()) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  return mapping_;
}

void PortMapper::Ask() {
  int64_t start = NowMs();
  std::string upnpWhy, pmpWhy;
  // The default bound of 2000 gives UPnP discovery 1000 ms; a bound of 600 would give it 300. It
  // limits the discovery alone, so the time left is measured afterwards.
  bool ok = TryUpnp(std::min(1000, boundMs_ / 2), &upnpWhy);
  if (!ok) {
    int left = int(boundMs_ - (NowMs() - start));
    // With 100 ms or less left NAT-PMP is not tried, and pmpWhy stays empty, which the next line
    // turns into its own reason.
    ok = left > 100 && TryNatPmp(left, &pmpWhy);
    if (!ok && pmpWhy.empty()) pmpWhy = "no time left";
  }
  if (!ok) {
    std::lock_guard<std::mutex> lock(mutex_);
    mapping_.why = "UPnP: " + upnpWhy + "; NAT-PMP: " + pmpWhy;
  }
  done_ = true;
}

bool PortMapper::TryUpnp(int delayMs, std::string* why) {
  int error = 0;
  UPNPDev* devices = upnpDiscover(delayMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error);
  if (!devices) {
    *why = "no router answered";
    return false;
  }
  UPNPUrls urls;
  IGDdatas data;
  char lan[64] = {};
  // Also fills lan with this machine's address towards the gateway, which the mapping request
  // needs as its target.
  int found = UPNP_GetValidIGD(devices, &urls, &data, lan, sizeof lan);
  freeUPNPDevlist(devices);
  // 2 is a gateway that says it is not connected, or whose public address
  // it will not tell (one in a reserved range, as behind a carrier's NAT):
  // it may still forward, so it is asked.
  if (found != 1 && found != 2) {
    // Only a nonzero result filled urls, so only then is there anything to free.
    if (found != 0) FreeUPNPUrls(&urls);
    *why = found == 0 ? "no internet gateway among the answers" : "the answer was no internet gateway";
    return false;
  }
  char external[40] = {};
  bool ok = false;
  std::string port = std::to_string(localPort_), lease = std::to_string(kLeaseSeconds);
  int r = UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, port.c_str(), port.c_str(), lan,
                              "Varnel match", "UDP", nullptr, lease.c_str());
  if (r != UPNPCOMMAND_SUCCESS) {
    *why = "the gateway refused the mapping (" + std::string(strupnperror(r)) + ")";
  } else {
    // An address it will not tell stays 0.0.0.0: the port is what counts,
    // and the lobby sees the address.
    UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, external);
    // If the text does not parse, the endpoint is address 0 with localPort_, so Remove() still
    // knows which port to take back.
    auto at = lobby::Endpoint::Parse(std::string(external) + ":" + port);
    std::lock_guard<std::mutex> lock(mutex_);
    mapping_ = {Method::kUpnp, at.value_or(lobby::Endpoint::V4(0, localPort_)), ""};
    // Copied, because urls is freed below and Remove() needs both strings later.
    controlUrl_ = urls.controlURL;
    serviceType_ = data.first.servicetype;
    ok = true;
  }
  FreeUPNPUrls(&urls);
  return ok;
}

bool PortMapper::TryNatPmp(int boundMs, std::string* why) {
  int64_t deadline = NowMs() + boundMs;
  natpmp_t n;
  if (initnatpmp(&n, 0, 0) != 0) {
    *why = "no default gateway";
    return false;
  }
  // One request, its answer awaited until the deadline (the library resends).
  auto await = [&](natpmpresp_t* response) {
    for (;;) {
      int64_t left = deadline - NowMs();
      if (left <= 0) return NATPMP_TRYAGAIN;
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(n.s, &fds);
      timeval timeout;
      getnatpmprequesttimeout(&n, &timeout);
      // Waits for the library's resend time or the deadline, whichever is nearer: with 300 ms left
      // and a resend due in 250, it waits 250.
      int64_t wait = std::min<int64_t>(left, timeout.tv_sec * 1000 + timeout.tv_usec / 1000);
      timeout = {time_t(wait / 1000), suseconds_t(wait % 1000 * 1000)};
      select(FD_SETSIZE, &fds, nullptr, nullptr, &timeout);
      // Called after a timeout as well, since this call is what resends the request.
      int r = readnatpmpresponseorretry(&n, response);
      if (r != NATPMP_TRYAGAIN) return r;
    }
  };
  natpmpresp_t response;
  bool ok = false;
  if (sendpublicaddressrequest(&n) < 0 || await(&response) != 0) {
    *why = "the gateway did not answer";
  } else {
    // Copied out now: the second answer overwrites the same response.
    in_addr publicAddress = response.pnu.publicaddress.addr;
    if (sendnewportmappingrequest(&n, NATPMP_PROTOCOL_UDP, localPort_, localPort_, kLeaseSeconds) < 0 ||
        await(&response) != 0) {
      *why = "the gateway refused the mapping";
    } else {
      // The router may grant another public port than the one asked for, so the port is taken from
      // its answer.
      lobby::Endpoint at =
          lobby::Endpoint::V4(ntohl(publicAddress.s_addr), response.pnu.newportmapping.mappedpublicport);
      std::lock_guard<std::mutex> lock(mutex_);
      mapping_ = {Method::kNatPmp, at, ""};
      ok = true;
    }
  }
  closenatpmp(&n);
  return ok;
}

void PortMapper::Remove() {
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  // The destructor calls this again after an explicit Remove(); removed_ makes the second call do
  // nothing.
  if (removed_ || mapping_.method == Method::kNone) return;
  removed_ = true;
  std::string port = std::to_string(mapping_.external.port);
  if (mapping_.method == Method::kUpnp) {
    UPNP_DeletePortMapping(controlUrl_.c_str(), serviceType_.c_str(), port.c_str(), "UDP", nullptr);
  } else {
    natpmp_t n;
    if (initnatpmp(&n, 0, 0) == 0) {
      // A lifetime of 0 takes it back; the answer is not awaited.
      sendnewportmappingrequest(&n, NATPMP_PROTOCOL_UDP, localPort_, mapping_.external.port, 0);
      closenatpmp(&n);
    }
  }
}

}  // namespace varnel::reach
