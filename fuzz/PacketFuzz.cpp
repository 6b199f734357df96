// Fuzzes the packet decoder, the one door for bytes from the other side.
// Beyond not crashing, a packet it accepts must be exactly what encoding the
// decoded message writes: the format has one spelling per message, so no
// field can have been misread or left unread.
//
// A stranger's bytes also meet the handshake: a waiting host greets every
// packet of a peer it has not accepted (Greeting), and a guest waiting for
// the host's answer decodes outside any bout. A greeting accepts only a
// Hello of this protocol and these rules, refuses any other Hello for the
// first field that differs, and leaves everything else a stranger's.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/Greeting.h"
#include "net/MatchLink.h"
#include "net/PacketCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnel::net;
  std::span<const uint8_t> packet(data, size);
  DecodeWindow inBout;
  inBout.inBout = true;
  inBout.bout = 3;
  inBout.tickLow = 100;
  inBout.tickHigh = 400;
  inBout.ackHigh = 300;
  for (const DecodeWindow& window : {inBout, DecodeWindow{}}) {
    DropReason why = DropReason::kCount;
    auto m = PacketCodec::Decode(packet, window, &why);
    if (!m) {
      if (why == DropReason::kCount) std::abort();  // a drop must say why
      continue;
    }
    std::vector<uint8_t> again = PacketCodec::Encode(*m);
    if (again != std::vector<uint8_t>(data, data + size)) std::abort();
  }
  // The host's identities: a fixed one, and (when the packet is a Hello) its
  // own, one with the rules changed and one with the protocol changed.
  const std::optional<Message> outside = PacketCodec::Decode(packet, DecodeWindow{});
  const Hello* hello = outside ? std::get_if<Hello>(&*outside) : nullptr;
  std::vector<Identity> hosts = {Identity{kProtocolVersion, 0x5eed, "host"}};
  if (hello) {
    hosts.push_back(Identity{hello->version, hello->rulesHash, "host"});
    hosts.push_back(Identity{hello->version, hello->rulesHash + 1, "host"});
    hosts.push_back(Identity{static_cast<uint16_t>(hello->version + 1), hello->rulesHash, "host"});
  }
  for (const Identity& me : hosts) {
    const Greeting g = Greeting::Of(packet, me);
    if (!hello) {
      if (g.verdict != Greeting::Verdict::kNothing) std::abort();
      continue;
    }
    if (!(g.hello == *hello)) std::abort();
    const bool fits = hello->version == me.version && hello->rulesHash == me.rulesHash;
    if ((g.verdict == Greeting::Verdict::kAccept) != fits) std::abort();
    if (g.verdict == Greeting::Verdict::kRefuse &&
        g.reason != (hello->version != me.version ? RefuseReason::kVersion : RefuseReason::kRules))
      std::abort();
  }
  return 0;
}
