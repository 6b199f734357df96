// The packet codec: every message survives a round trip, and every kind of
// malformed packet is dropped with its reason.
#include <gtest/gtest.h>

#include "net/PacketCodec.h"

namespace varnel {
namespace {

using namespace net;

// The receiver's view that the tests below decode against: bout 3, input ticks 100 to 400,
// acknowledgements up to 300. The valid and the malformed inputs are chosen around these limits,
// so changing one here changes which cases are refused.
DecodeWindow InBout() {
  DecodeWindow w;
  w.inBout = true;
  w.bout = 3;
  w.tickLow = 100;
  w.tickHigh = 400;
  w.ackHigh = 300;
  return w;
}

// Inputs that pass every check of InBout: ticks 230 to 234 lie in the window, 240 is below the
// highest acknowledgement, and the control bytes 0, 13, 26, 39 and 52 stay under 64, the first
// value refused.
Inputs SomeInputs() {
  Inputs m;
  m.bout = 3;
  m.senderTick = 250;
  m.ack = 240;
  m.advantage = -3;
  m.firstTick = 230;
  m.hashTick = 210;
  m.hash = 0x0123456789abcdefull;
  m.count = 5;
  for (int i = 0; i < 5; ++i) m.controls[size_t(i)].bits = uint8_t(i * 13);
  return m;
}

TEST(PacketCodec, EveryMessageSurvivesARoundTrip) {
  Inputs full = SomeInputs();
  full.count = kMaxInputsPerPacket;
  // A full packet starting at 300 must still end by tick 400, or the window would refuse it.
  full.firstTick = 300;
  for (int i = 0; i < kMaxInputsPerPacket; ++i) full.controls[size_t(i)].bits = Controls::kAllBits;
  // Several values sit on their limit: delay 4 is the highest accepted in Welcome, Choice and
  // Start. Hello decodes with version 9 here and with version 1 in the next test, so Decode hands
  // the version on and leaves judging it to the caller.
  Message cases[] = {
      Hello{kProtocolVersion, 0xfeedfacecafebeefull, "プレイヤー"},
      Hello{9, 1, ""},
      Welcome{kProtocolVersion, 42, 4, "host"},
      Refuse{RefuseReason::kRules, 2, 99},
      SomeInputs(),
      full,
      Alive{},
      Alive{65535, 0xfffffff0u, 7, 65535, 250},
      Desync{3, 90},
      Choice{2, 7, true, 4},
      Leave{LeaveReason::kDesync},
      Leave{LeaveReason::kLost},
      Rematch{3, true},
      Start{2, 123456, 300, 3},
  };
  for (const Message& m : cases) {
    std::vector<uint8_t> bytes = PacketCodec::Encode(m);
    EXPECT_LE(bytes.size(), PacketCodec::kMaxPacketBytes);
    DropReason why{};
    auto back = PacketCodec::Decode(bytes, InBout(), &why);
    ASSERT_TRUE(back) << "type " << int(bytes[0]) << " reason " << int(why);
    // Message is a variant, so equality also demands that the same message type came back.
    EXPECT_EQ(*back, m);
  }
}

// Twenty characters make 60 bytes, and ten whole ones (30 bytes) come back. Encode does the
// cutting, since Decode refuses a name over the limit, as the next test shows.
TEST(PacketCodec, LongNamesAreCutAtACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 20; ++i) name += "剣";  // three bytes each
  auto back = PacketCodec::Decode(PacketCodec::Encode(Hello{1, 2, name}), InBout());
  ASSERT_TRUE(back);
  EXPECT_EQ(std::get<Hello>(*back).name, name.substr(0, 30));
}

TEST(PacketCodec, MalformedPacketsAreDroppedWithTheirReason) {
  std::vector<uint8_t> inputs = PacketCodec::Encode(SomeInputs());
  // Takes the packet by value, so the valid original stays intact for the other cases.
  auto with = [](std::vector<uint8_t> b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
  };
  // Encode doesn't check ranges or the window, which is what lets these tests build bad packets
  // with it; refusing them is Decode's work.
  auto encoded = [](Inputs m) { return PacketCodec::Encode(m); };
  // Five inputs from 398 run to 402, two past tickHigh. Each of these variants alters a single
  // field of a valid message, so the reason reported can only come from that field.
  Inputs farAhead = SomeInputs();
  farAhead.firstTick = 398;  // runs past tickHigh
  Inputs farBehind = SomeInputs();
  farBehind.firstTick = 20;
  // One above ackHigh, the smallest acknowledgement that must fail.
  Inputs badAck = SomeInputs();
  badAck.ack = 301;
  Inputs oddHash = SomeInputs();
  oddHash.hashTick = 211;
  Inputs otherBout = SomeInputs();
  otherBout.bout = 2;
  // In this packet byte 11 holds the name's length, 2, and the name starts at byte 12. The cases
  // below patch those offsets, so a change to the layout of Hello must move them too.
  std::vector<uint8_t> hello = PacketCodec::Encode(Hello{1, 2, "ab"});
  // The expected reasons also fix the order of checks. An inputs count of zero or over the limit
  // is a bad field even though the length is wrong as well; a count of 9 is allowed, but only five
  // inputs follow, so it is a bad length.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    DropReason reason;
  } cases[] = {
      {"empty", {}, DropReason::kBadLength},
      {"oversized", std::vector<uint8_t>(PacketCodec::kMaxPacketBytes + 1, 4), DropReason::kOversized},
      {"unknown type", {0x63, 1, 2}, DropReason::kUnknownType},
      {"type zero", {0}, DropReason::kUnknownType},
      {"cut short", std::vector<uint8_t>(inputs.begin(), inputs.end() - 1), DropReason::kBadLength},
      {"one byte more",
       [&] {
         auto b = inputs;
         b.push_back(0);
         return b;
       }(),
       DropReason::kBadLength},
      {"control bits out of range", with(inputs, inputs.size() - 1, 64), DropReason::kBadControls},
      {"count zero", with(inputs, 27, 0), DropReason::kBadField},
      {"count past the limit", with(inputs, 27, kMaxInputsPerPacket + 1), DropReason::kBadField},
      {"count longer than the packet", with(inputs, 27, 9), DropReason::kBadLength},
      {"ticks past the window", encoded(farAhead), DropReason::kOutsideWindow},
      {"ticks far behind", encoded(farBehind), DropReason::kOutsideWindow},
      {"acknowledges what was never sent", encoded(badAck), DropReason::kOutsideWindow},
      {"hash of no checkpoint", encoded(oddHash), DropReason::kOutsideWindow},
      {"another bout", encoded(otherBout), DropReason::kNotExpected},
      {"name control character", with(hello, 12, '\n'), DropReason::kBadField},
      {"name not UTF-8", with(hello, 12, 0xc3), DropReason::kBadField},
      {"name past the limit",
       [&] {
         // The length byte and the real size grow together, so the packet is consistent and only
         // the name limit can refuse it.
         auto b = hello;
         b[11] = kMaxNameBytes + 1;
         b.resize(12 + kMaxNameBytes + 1, 'a');
         return b;
       }(),
       DropReason::kBadField},
      {"name length past the packet", with(hello, 11, 5), DropReason::kBadLength},
      {"welcome delay past 4", PacketCodec::Encode(Welcome{1, 2, 5, ""}), DropReason::kBadField},
      {"refuse reason unknown", {3, 9, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, DropReason::kBadField},
      {"choice category 1", PacketCodec::Encode(Choice{1, 0, false}), DropReason::kBadField},
      {"choice ready 2", {7, 0, 0, 2, 1}, DropReason::kBadField},
      {"choice delay past 4", PacketCodec::Encode(Choice{0, 0, false, 5}), DropReason::kBadField},
      {"choice without its delay", {7, 0, 0, 1}, DropReason::kBadLength},
      {"start delay past 4", PacketCodec::Encode(Start{1, 100, 200, 5}), DropReason::kBadField},
      {"leave reason unknown", {8, 5}, DropReason::kBadField},
  };
  for (const Case& c : cases) {
    // Reset for each case, so a reason left from the previous one can't satisfy the check.
    DropReason why{};
    EXPECT_FALSE(PacketCodec::Decode(c.bytes, InBout(), &why)) << c.what;
    EXPECT_EQ(why, c.reason) << c.what;
  }
  // Outside a bout, inputs are not expected at all.
  DropReason why{};
  // These are the unaltered bytes that decode within the bout; only the default window makes them
  // unexpected.
  EXPECT_FALSE(PacketCodec::Decode(inputs, DecodeWindow{}, &why));
  EXPECT_EQ(why, DropReason::kNotExpected);
}

}  // namespace
}  // namespace varnel
