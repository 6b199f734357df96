/*
 * Sorts a stranger's packet for a waiting host: whatever does not decode to a Hello leaves the
 * default verdict, and a Hello is compared with the host's own identity.
 */
#include "net/Greeting.h"

#include "net/MatchLink.h"
#include "net/PacketCodec.h"

namespace varnel::net {

Greeting Greeting::Of(std::span<const uint8_t> packet, const Identity& me) {
  Greeting g;
  // Outside any bout: a stranger's bout messages are dropped as unexpected.
  std::optional<Message> m = PacketCodec::Decode(packet, DecodeWindow{});
  const auto* hello = m ? std::get_if<Hello>(&*m) : nullptr;
  if (!hello) return g;
  g.hello = *hello;
  // The version is compared first, so a peer that differs in both is told of the version.
  if (hello->version != me.version) {
    g.verdict = Verdict::kRefuse;
    g.reason = RefuseReason::kVersion;
  } else if (hello->rulesHash != me.rulesHash) {
    g.verdict = Verdict::kRefuse;
    g.reason = RefuseReason::kRules;
  } else {
    g.verdict = Verdict::kAccept;
  }
  return g;
}

}  // namespace varnel::net
