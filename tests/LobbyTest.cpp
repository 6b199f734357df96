// The lobby through its public API, on a hand-driven clock: room codes, the
// codec's one spelling per message and its refusals, the rooms' life (create,
// join, poll, close, expiry), the limits, and the relay credentials checked
// against values made by another HMAC implementation (Python's hmac).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/DirectCode.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyCodec.h"
#include "lobby/RoomCode.h"
#include "lobby/Sha1.h"
#include "lobby/TurnCredentials.h"

namespace varnel::lobby {
namespace {

// Checks the lobby from its parts up to whole rooms: digests and relay credentials, room codes,
// the message codec, then a lobby that is handed encoded datagrams and whose answers are decoded
// again. The clock moves just when a test moves it and the random source is a counter, so expiry,
// rate limits and codes come out the same on each run. The last test covers the direct code, which
// carries an address itself and needs no lobby.
std::string Hex(const Sha1Digest& d) {
  std::string s;
  for (uint8_t b : d) {
    s += "0123456789abcdef"[b >> 4];
    s += "0123456789abcdef"[b & 15];
  }
  return s;
}

TEST(LobbyCrypto, Sha1AndHmacMatchKnownDigests) {
  // SHA-1 adds at least one marker byte and an eight-byte length: 55 + 9 = 64 fills one block
  // exactly, and 56 + 9 = 65 runs into a second.
  struct Case {
    std::string data;
    const char* hex;
  };
  // Lengths around the padding's edges: 55 fits one block, 56 needs two.
  for (const Case& c :
       std::vector<Case>{{"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
                         {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
                         {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
                         {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
                         {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
                         {std::string(1000, 'a'), "291e9a6c66994949b57ba5e650361e98fc36b1ba"}}) {
    // The length is passed beside the pointer, so the empty string is hashed as zero bytes.
    EXPECT_EQ(Hex(Sha1({reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size()})), c.hex)
        << c.data.size();
  }
  // Keys of 20 and 4 bytes, both shorter than the 64-byte block, are filled up with zeros.
  EXPECT_EQ(Hex(HmacSha1(std::string(20, '\x0b'), "Hi There")), "b617318655057264e28bc0b6fb378c8ef146be00");
  EXPECT_EQ(Hex(HmacSha1("Jefe", "what do ya want for nothing?")),
            "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
  // A key longer than a block is hashed first.
  EXPECT_EQ(Hex(HmacSha1(std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
            "aa4ae5e15272d00e95705637ce8a3b55ed402112");
}

TEST(LobbyCrypto, TurnCredentialsFollowTheRelaysSharedSecretScheme) {
  // The user name is the expiry time, a colon and the given name. The password is the Base64 of
  // the name's HMAC-SHA1 under the shared secret, so a relay that knows the secret can check it
  // without asking the lobby.
  TurnCredentials c = MakeTurnCredentials("north-wind", "KXRTQM-h", 1766106000);
  EXPECT_EQ(c.username, "1766106000:KXRTQM-h");
  EXPECT_EQ(c.password, "PpESelhLiAoQRXQURxDLiS9RyPy=");
  // One, two and three bytes need two, one and no padding signs. A digest of 20 bytes leaves two
  // over, hence the single sign at the end of the password above.
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
}

TEST(LobbyRoomCode, TypedCodesAndMadeCodes) {
  struct Case {
    const char* typed;
    const char* code;  // nullptr: refused
  };
  // Dashes and spaces are dropped and small letters raised before the code is judged. What is left
  // must be six letters of the alphabet: a digit 1 is refused, not read as a letter it resembles.
  for (const Case& c : std::vector<Case>{{"KXRTQM", "KXRTQM"},
                                         {"kxr-tqm", "KXRTQM"},
                                         {" kx rt qm ", "KXRTQM"},
                                         {"KXRTQ", nullptr},
                                         {"KXRTQMA", nullptr},
                                         {"KXRTQI", nullptr},  // I, L, O are left out
                                         {"KXRTQL", nullptr},
                                         {"KXRTQO", nullptr},
                                         {"KXRTQ1", nullptr},
                                         {"", nullptr}}) {
    auto got = NormalizeRoomCode(c.typed);
    if (c.code) {
      EXPECT_EQ(got.value_or("(refused)"), c.code) << c.typed;
    } else {
      EXPECT_FALSE(got) << c.typed;
    }
  }
  // A code is a number written in base 23, with A for zero: 22 is the last letter, Z, and 23
  // carries into the next place.
  EXPECT_EQ(RoomCodeOf(0), "AAAAAA");
  EXPECT_EQ(RoomCodeOf(22), "AAAAAZ");
  EXPECT_EQ(RoomCodeOf(23), "AAAABA");
  // The largest number is far beyond the 23^6 = 148035889 codes there are, and must still give six
  // valid letters.
  for (uint64_t n : {uint64_t(1), uint64_t(123456789), ~uint64_t(0)}) EXPECT_TRUE(IsRoomCode(RoomCodeOf(n)));
}

// The text must be a valid endpoint, since the parsed result is read without a check.
Endpoint At(const char* text) {
  return *Endpoint::Parse(text);
}

TEST(LobbyCodec, EveryMessageHasOneSpellingAndRequestsArePadded) {
  Relay relay{At("192.0.2.1:3478"), "1766106000:KXRTQM-h", "PpESelhLiAoQRXQURxDLiS9RyPy="};
  // Covers each message type, with a room both with and without a relay, and addresses of both
  // families, since each takes its own path through the layout.
  std::vector<LobbyMessage> all = {
      Create{7, {At("10.0.0.2:7000"), At("[2001:db8::1]:7000")}},
      Join{8, "KXRTQM", Role::kSpectator, {At("10.0.0.3:7001")}},
      Poll{9, "KXRTQM", 0x1122334455667788ull, 3},
      Close{10, "KXRTQM", 42},
      Room{11, "KXRTQM", 42, At("198.51.100.7:40000"), 600, relay},
      Room{12, "KXRTQM", 42, At("198.51.100.7:40000"), 600, std::nullopt},
      Joined{13,
             "KXRTQM",
             Role::kGuest,
             0,
             At("203.0.113.5:5000"),
             {At("198.51.100.7:40000"), At("10.0.0.2:7000")},
             relay},
      Peers{14,
            "KXRTQM",
            3,
            {PeerEntry{1, Role::kSpectator, {At("203.0.113.6:5001")}},
             PeerEntry{2, Role::kGuest, {At("[2001:db8::9]:5002")}}}},
      Refused{15, RefuseReason::kBadToken},
      Closed{16, "KXRTQM"},
  };
  for (const LobbyMessage& m : all) {
    std::vector<uint8_t> bytes = LobbyCodec::Encode(m);
    // An answer may not be longer than a request. Requests are padded to that full size, so the
    // lobby sends back no more bytes than it was sent.
    EXPECT_LE(bytes.size(), kRequestBytes);
    if (LobbyCodec::IsRequest(m)) {
      EXPECT_EQ(bytes.size(), kRequestBytes);
    }
    auto back = LobbyCodec::Decode(bytes);
    ASSERT_TRUE(back) << m.index();
    // Equality covers the message type as well as its fields, so a message decoded as another type
    // fails.
    EXPECT_EQ(*back, m);
  }
}

TEST(LobbyCodec, RefusesEveryMalformedDatagramWithItsReason) {
  auto join = LobbyCodec::Encode(Join{8, "KXRTQM", Role::kGuest, {At("10.0.0.3:7001")}});
  auto refused = LobbyCodec::Encode(Refused{15, RefuseReason::kBadToken});
  // Takes the bytes by value, so each case spoils a copy and the base message stays whole for the
  // next.
  auto edit = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
  };
  // Cuts the message short or lengthens it with zeros. The added bytes look like padding, so the
  // length alone is what is wrong.
  auto resize = [](std::vector<uint8_t> b, size_t n) {
    b.resize(n, 0);
    return b;
  };
  // Join's layout: "VL" version type, nonce (4), code (6) at 8, role at 14,
  // count at 15, a candidate's family at 16 and its port at 21.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    LobbyDrop why;
  };
  // Each case spoils one thing in a message that is otherwise valid, so the reason can't come from
  // something else. Port zero needs two edits because the port takes two bytes, 21 and 22. The
  // refusal's reason is its byte 8, after the header and the nonce.
  std::vector<Case> cases = {
      {"empty", {}, LobbyDrop::kSize},
      {"header only", {'V', 'L'}, LobbyDrop::kSize},
      {"request short of its padding", resize(join, kRequestBytes - 1), LobbyDrop::kSize},
      {"request past its padding", resize(join, kRequestBytes + 1), LobbyDrop::kSize},
      {"far too long", std::vector<uint8_t>(3000, 0), LobbyDrop::kSize},
      {"not VL", edit(join, 0, 'X'), LobbyDrop::kHeader},
      {"another version", edit(join, 2, kLobbyVersion + 1), LobbyDrop::kHeader},
      {"unknown type", edit(join, 3, 0x7f), LobbyDrop::kType},
      {"padding not zero", edit(join, kRequestBytes - 1, 1), LobbyDrop::kLayout},
      {"look-alike letter in the code", edit(join, 8, 'O'), LobbyDrop::kField},
      {"lower case in the code", edit(join, 8, 'k'), LobbyDrop::kField},
      {"no such role", edit(join, 14, 3), LobbyDrop::kField},
      {"five candidates", edit(join, 15, 5), LobbyDrop::kField},
      {"address family 5", edit(join, 16, 5), LobbyDrop::kField},
      {"port zero", edit(edit(join, 21, 0), 22, 0), LobbyDrop::kField},
      {"answer with a byte left over", resize(refused, refused.size() + 1), LobbyDrop::kLayout},
      {"answer cut short", resize(refused, refused.size() - 1), LobbyDrop::kLayout},
      {"no such refusal", edit(refused, 8, 9), LobbyDrop::kField},
  };
  for (const Case& c : cases) {
    // Starts from a value that no case expects, so a refusal that sets no reason is noticed.
    LobbyDrop why = LobbyDrop::kCount;
    EXPECT_FALSE(LobbyCodec::Decode(c.bytes, &why)) << c.what;
    EXPECT_EQ(int(why), int(c.why)) << c.what;
  }
}

// A lobby on a clock the test moves, with codes and tokens from a counter.
struct LobbyBed {
  // The lobby's two callbacks use the counter and the log of this object, so both are declared
  // before the lobby and outlive it. The numbers handed out are 7919, 15838 and so on, different
  // at each call.
  explicit LobbyBed(LobbyLimits limits = {}, bool relay = true)
      : lobby(
            limits,
            relay ? std::optional<RelayConfig>(RelayConfig{At("192.0.2.1:3478"), "north-wind", 3600})
                  : std::nullopt,
            [this] { return next++ * 7919; }, [this](const std::string& l) { log.push_back(l); }) {}
  // Takes a message the whole way, encoded, handled and decoded, so the rooms are tested together
  // with the codec. The clock moves before the request is handled, which the expiry test has to
  // allow for.
  LobbyMessage Ask(const char* from, const LobbyMessage& m) {
    now.monotonicMs += 100;  // far below any rate limit
    auto answer = lobby.Handle(At(from), LobbyCodec::Encode(m), now);
    if (!answer) return Refused{0xffffffff, RefuseReason::kUnknownRoom};  // "no answer" for the checks
    return *LobbyCodec::Decode(*answer);
  }
  // An answer of the wrong type is reported and an empty T returned, so the test runs on without
  // reading the wrong alternative.
  template <class T>
  T Expect(const char* from, const LobbyMessage& m) {
    LobbyMessage a = Ask(from, m);
    EXPECT_TRUE(std::holds_alternative<T>(a)) << "answer type " << a.index();
    return std::holds_alternative<T>(a) ? std::get<T>(a) : T{};
  }
  RefuseReason Refusal(const char* from, const LobbyMessage& m) { return Expect<Refused>(from, m).reason; }

  uint64_t next = 1;
  // Two clocks: the milliseconds drive rates and expiry, and the seconds date the relay
  // credentials.
  LobbyTime now{1000, 1766106000};
  std::vector<std::string> log;
  Lobby lobby;
};

TEST(LobbyRooms, IntroducesHostGuestAndSpectatorsByTheAddressesItSaw) {
  LobbyBed bed;
  Room room =
      bed.Expect<Room>("198.51.100.7:40000", Create{1, {At("10.0.0.2:7000"), At("198.51.100.7:40000")}});
  EXPECT_TRUE(IsRoomCode(room.code));
  EXPECT_EQ(room.seen, At("198.51.100.7:40000"));
  EXPECT_EQ(room.idleSeconds, 600);
  ASSERT_TRUE(room.relay);
  EXPECT_EQ(room.relay->username, "1766109600:" + room.code + "-h");  // now + an hour
  EXPECT_EQ(room.relay->password, MakeTurnCredentials("north-wind", room.code + "-h", 1766109600).password);

  // A lost answer: the same request again is the same room, not a second one.
  EXPECT_EQ(bed.Expect<Room>("198.51.100.7:40000", Create{1, {}}).code, room.code);
  // The repeat is known by its sender and nonce, even though it lists no candidates this time.
  EXPECT_EQ(bed.lobby.Rooms(), 1u);

  Joined guest =
      bed.Expect<Joined>("203.0.113.5:5000", Join{2, room.code, Role::kGuest, {At("10.1.0.2:7000")}});
  EXPECT_EQ(guest.index, 0);
  EXPECT_EQ(guest.seen, At("203.0.113.5:5000"));
  // The host as seen first, then its own without the repeat.
  EXPECT_EQ(guest.host, (std::vector<Endpoint>{At("198.51.100.7:40000"), At("10.0.0.2:7000")}));
  ASSERT_TRUE(guest.relay);
  EXPECT_EQ(guest.relay->username, "1766109600:" + room.code + "-g0");
  // Repeating a join gives back the same seat, so a guest whose answer was lost isn't refused by
  // its own first request.
  EXPECT_EQ(
      bed.Expect<Joined>("203.0.113.5:5000", Join{2, room.code, Role::kGuest, {At("10.1.0.2:7000")}}).index,
      0);
  // There is one guest's seat, and another address finds it taken.
  EXPECT_EQ(bed.Refusal("203.0.113.99:5000", Join{3, room.code, Role::kGuest, {}}), RefuseReason::kRoomFull);
  // The host's own endpoint can't join its room, although spectators' seats are still free.
  EXPECT_EQ(bed.Refusal("198.51.100.7:40000", Join{3, room.code, Role::kSpectator, {}}),
            RefuseReason::kRoomFull);
  Joined watcher = bed.Expect<Joined>("192.0.2.50:6000", Join{4, room.code, Role::kSpectator, {}});
  // Guests and spectators are numbered together in the order they joined, so the first spectator
  // after the guest is 1.
  EXPECT_EQ(watcher.index, 1);

  Peers peers = bed.Expect<Peers>("198.51.100.7:40000", Poll{5, room.code, room.token, 0});
  EXPECT_EQ(peers.total, 2);
  ASSERT_EQ(peers.peers.size(), 2u);
  EXPECT_EQ(peers.peers[0].role, Role::kGuest);
  EXPECT_EQ(peers.peers[0].candidates, (std::vector<Endpoint>{At("203.0.113.5:5000"), At("10.1.0.2:7000")}));
  EXPECT_EQ(peers.peers[1].role, Role::kSpectator);
  // The last field of a poll is how many peers the host knows already. With 2 of 2 known, nothing
  // is left to tell.
  EXPECT_TRUE(bed.Expect<Peers>("198.51.100.7:40000", Poll{6, room.code, room.token, 2}).peers.empty());

  EXPECT_EQ(bed.Refusal("203.0.113.5:5000", Poll{7, room.code, room.token + 1, 0}), RefuseReason::kBadToken);
  // A wrong token must not close the room; the host's own Close after it still finds it there.
  EXPECT_EQ(bed.Refusal("203.0.113.5:5000", Close{8, room.code, room.token + 1}), RefuseReason::kBadToken);
  EXPECT_EQ(bed.Expect<Closed>("198.51.100.7:40000", Close{9, room.code, room.token}).code, room.code);
  EXPECT_EQ(bed.Refusal("203.0.113.5:5000", Join{10, room.code, Role::kGuest, {}}),
            RefuseReason::kUnknownRoom);
  EXPECT_EQ(bed.lobby.Rooms(), 0u);
  // Just the four events that changed something are logged; the repeats, the polls and the
  // refusals leave no line.
  ASSERT_EQ(bed.log.size(), 4u);
  EXPECT_EQ(bed.log[0], "room " + room.code + " created by 198.51.100.7:40000 (1 rooms)");
  EXPECT_EQ(bed.log[1], "room " + room.code + ": guest 0 joined from 203.0.113.5:5000");
  EXPECT_EQ(bed.log[2], "room " + room.code + ": spectator 1 joined from 192.0.2.50:6000");
  EXPECT_EQ(bed.log[3], "room " + room.code + ": closed by its host");
}

TEST(LobbyRooms, PollsGiveAtMostTwoPeersAnAnswerFromWhereTheHostIs) {
  LobbyBed bed;
  Room room = bed.Expect<Room>("198.51.100.7:40000", Create{1, {}});
  const char* froms[] = {"203.0.113.1:1", "203.0.113.2:1", "203.0.113.3:1", "203.0.113.4:1", "203.0.113.5:1"};
  for (const char* f : froms) bed.Expect<Joined>(f, Join{2, room.code, Role::kSpectator, {}});
  std::vector<Endpoint> seen;
  // The loop has no step of its own: the count of known peers rises with each entry received. With
  // two an answer it goes 0, 2, 4, 5.
  for (uint8_t known = 0; known < 5;) {
    Peers p = bed.Expect<Peers>("198.51.100.7:40000", Poll{3, room.code, room.token, known});
    // An empty answer would leave the count where it is, and the loop would not end.
    ASSERT_FALSE(p.peers.empty());
    EXPECT_LE(p.peers.size(), kMaxPeersPerAnswer);
    for (const PeerEntry& e : p.peers) {
      EXPECT_EQ(e.index, known++);
      // The first candidate is the address the lobby saw, ahead of those the peer named itself.
      seen.push_back(e.candidates[0]);
    }
  }
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[4], At("203.0.113.5:1"));
}

TEST(LobbyRooms, ExpireAfterTheIdleTimeUnlessPolled) {
  LobbyBed bed;
  Room kept = bed.Expect<Room>("198.51.100.7:40000", Create{1, {}});
  Room left = bed.Expect<Room>("198.51.100.8:40000", Create{1, {}});
  const int64_t made = bed.now.monotonicMs;  // when `left` was last used
  for (int minute = 1; minute <= 9; ++minute) {
    // Asking moves the clock on by 100, so the poll lands exactly on the minute.
    bed.now.monotonicMs = made + minute * 60000 - 100;
    bed.Expect<Peers>("198.51.100.7:40000", Poll{2, kept.code, kept.token, 0});
    bed.lobby.Expire(bed.now);
  }
  // One millisecond short of the 600 seconds both rooms still stand, and at 600000 the unused one
  // goes. The other was last polled at 540000 and has its time counted from there.
  bed.now.monotonicMs = made + 599999;
  bed.lobby.Expire(bed.now);
  EXPECT_EQ(bed.lobby.Rooms(), 2u);
  bed.now.monotonicMs = made + 600000;
  bed.lobby.Expire(bed.now);
  EXPECT_EQ(bed.lobby.Rooms(), 1u);
  EXPECT_EQ(bed.Refusal("203.0.113.5:5000", Join{3, left.code, Role::kGuest, {}}),
            RefuseReason::kUnknownRoom);
  bed.Expect<Joined>("203.0.113.5:5000", Join{3, kept.code, Role::kGuest, {}});
  // The join just made wrote the last line, so the expiry is further up and the whole log is
  // searched for it.
  EXPECT_EQ(bed.log.back().find("expired after 600 s unused"), std::string::npos);
  bool said = false;
  for (const std::string& l : bed.log)
    said = said || l == "room " + left.code + ": expired after 600 s unused";
  EXPECT_TRUE(said);
}

TEST(LobbyLimitsTest, CapsRoomsPerAddressRoomsInAllAndSpectators) {
  // The caps are small enough to be reached with a few requests: two addresses with two rooms each
  // and one with a single room make the five.
  LobbyLimits limits;
  limits.maxRooms = 5;
  limits.roomsPerAddress = 2;
  limits.maxSpectators = 8;
  LobbyBed bed(limits, false);
  // A lobby set up without a relay says so by leaving the field empty.
  EXPECT_FALSE(bed.Expect<Room>("198.51.100.7:1", Create{1, {}}).relay);
  bed.Expect<Room>("198.51.100.7:2", Create{1, {}});  // another port, the same address
  // Rooms are counted by address without the port, so a third port doesn't earn a third room.
  EXPECT_EQ(bed.Refusal("198.51.100.7:3", Create{1, {}}), RefuseReason::kTooManyRooms);
  bed.Expect<Room>("198.51.100.8:1", Create{1, {}});
  // The new nonce matters: with 1 again this would count as a repeat and return the room already
  // made.
  bed.Expect<Room>("198.51.100.8:1", Create{2, {}});
  Room last = bed.Expect<Room>("198.51.100.9:1", Create{1, {}});
  // This address has no room yet, so it is the cap on the whole lobby that refuses it.
  EXPECT_EQ(bed.Refusal("198.51.100.10:1", Create{1, {}}), RefuseReason::kLobbyFull);
  // A closed room frees its host's place and the lobby's.
  bed.Expect<Closed>("198.51.100.9:1", Close{2, last.code, last.token});
  Room again = bed.Expect<Room>("198.51.100.10:1", Create{1, {}});
  for (int i = 0; i < 8; ++i) {
    // Each spectator needs an address of its own to take a seat of its own.
    std::string from = "203.0.113." + std::to_string(i + 1) + ":9";
    bed.Expect<Joined>(from.c_str(), Join{3, again.code, Role::kSpectator, {}});
  }
  EXPECT_EQ(bed.Refusal("203.0.113.99:9", Join{3, again.code, Role::kSpectator, {}}),
            RefuseReason::kRoomFull);
  bed.Expect<Joined>("203.0.113.99:9", Join{3, again.code, Role::kGuest, {}});  // the seat is apart
}

TEST(LobbyLimitsTest, RateLimitPerAddressAndNothingForGarbageOrAnswers) {
  LobbyLimits limits;
  limits.datagramsPerSecond = 10;
  limits.datagramBurst = 20;
  LobbyBed bed(limits);
  // Goes past Ask, which would move the clock on and refill the allowance between sends. The room
  // doesn't exist, but a refusal is an answer too and counts as one.
  auto send = [&](const char* from, const LobbyMessage& m) {
    return bed.lobby.Handle(At(from), LobbyCodec::Encode(m), bed.now).has_value();
  };
  int answered = 0;
  for (int i = 0; i < 100; ++i) answered += send("198.51.100.7:1", Join{1, "KXRTQM", Role::kGuest, {}});
  EXPECT_EQ(answered, 20);  // the burst, then nothing while the clock stands
  // Of the 100 sent, 20 use up the burst and the other 80 are dropped and counted.
  EXPECT_EQ(bed.lobby.Counts().limited, 80);
  EXPECT_TRUE(send("198.51.100.8:1", Join{1, "KXRTQM", Role::kGuest, {}}));  // others are not held up
  bed.now.monotonicMs += 500;                                                // five more
  answered = 0;
  for (int i = 0; i < 10; ++i) answered += send("198.51.100.7:1", Join{1, "KXRTQM", Role::kGuest, {}});
  // Half a second at 10 a second restores 5 of the allowance, so the other five of the ten go
  // unanswered.
  EXPECT_EQ(answered, 5);

  // Long enough to fill the allowance again, so the silence below is due to what is sent and not
  // to the rate.
  bed.now.monotonicMs += 10000;
  EXPECT_FALSE(bed.lobby.Handle(At("198.51.100.7:1"), std::vector<uint8_t>(100, 0x41), bed.now));
  EXPECT_FALSE(send("198.51.100.7:1", Refused{1, RefuseReason::kBadToken}));  // an answer is no request
  EXPECT_FALSE(send("198.51.100.7:1", Room{1, "KXRTQM", 1, At("1.2.3.4:5"), 600, std::nullopt}));
  // Plain garbage and the two answers sent as if they were requests all count as malformed.
  EXPECT_EQ(bed.lobby.Counts().malformed, 3);
}

TEST(LobbyLimitsTest, TheAddressTableIsBoundedAndIdleAddressesMakeWay) {
  // Ten a second, a burst of 20, and room for 100 addresses.
  RateLimiter limiter(10, 20, 100);
  // Each address spends one of its 20 at time zero, so none is back at its full allowance when the
  // newcomer asks.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(limiter.Allow("a" + std::to_string(i), 0));
  EXPECT_FALSE(limiter.Allow("newcomer", 0));  // every known address is still busy
  EXPECT_EQ(limiter.Addresses(), 100u);
  // Two seconds at 10 a second restore up to 20, so the old entries are full again. A full entry
  // says no more than a missing one, and dropping it gives nobody extra allowance.
  EXPECT_TRUE(limiter.Allow("newcomer", 2000));  // their buckets refilled: they made way
  EXPECT_LE(limiter.Addresses(), 100u);
}

}  // namespace
}  // namespace varnel::lobby

namespace varnel::lobby {
namespace {

TEST(LobbyDirectCode, CarriesTheAddressAndCatchesMistypes) {
  // The address and port at their highest values are among the cases, as well as port 1.
  for (const char* at : {"203.0.113.4:7650", "1.2.3.4:1", "255.255.255.255:65535", "198.51.100.200:40000"}) {
    std::string code = DirectCodeOf(*Endpoint::Parse(at));
    // Twelve letters and two dashes make 14 characters.
    ASSERT_EQ(code.size(), 14u) << at;  // three groups of four
    EXPECT_EQ(code[4], '-');
    EXPECT_EQ(EndpointOfDirectCode(code).value_or(Endpoint{}).ToString(), at);
    std::string typed;  // as a player might type it: lower case, no dashes
    for (char c : code)
      if (c != '-') typed += char(c - 'A' + 'a');
    EXPECT_EQ(EndpointOfDirectCode(typed).value_or(Endpoint{}).ToString(), at);
    for (char c : code) EXPECT_TRUE(c == '-' || kRoomCodeLetters.find(c) != std::string_view::npos);
  }
  // Every one-letter change of a code: caught unless the check agrees by
  // chance (one in 64 at worst).
  std::string code = DirectCodeOf(*Endpoint::Parse("203.0.113.4:7650"));
  // Twelve letters with 22 other choices each make 264 changed codes.
  int changes = 0, passed = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    // The dashes carry nothing: a code typed without them was read above, so changing one is not a
    // mistype of a letter.
    if (code[i] == '-') continue;
    for (char c : kRoomCodeLetters) {
      if (c == code[i]) continue;
      std::string wrong = code;
      wrong[i] = c;
      ++changes;
      passed += EndpointOfDirectCode(wrong).has_value();
    }
  }
  // Fewer than one in twenty may pass, which for 264 changes means 13 at most. That leaves room
  // above the expected chance hits without letting a missing check through.
  EXPECT_LT(passed * 20, changes);
  // These are codes of the wrong length, one with the excluded letter O, and one that has the
  // right shape and letters but must still be refused.
  for (const char* bad : {"", "KXRTQM", "KXRT-QMAB-CDE", "KXRT-QMAB-CDEFG", "KXRT-QMAB-CDEO", "ZZZZ-ZZZZ-ZZZZ"})
    EXPECT_FALSE(EndpointOfDirectCode(bad)) << bad;
}

}  // namespace
}  // namespace varnel::lobby
