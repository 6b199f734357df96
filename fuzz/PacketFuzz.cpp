// Fuzzes the packet decoder, the one door for bytes from the other side.
// Beyond not crashing, a packet it accepts must be exactly what encoding the
// decoded message writes: the format has one spelling per message, so no
// field can have been misread or left unread.
#include <cstdint>
#include <cstdlib>
#include <vector>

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
  return 0;
}
