// Online play through the real program: two headless peers on 127.0.0.1
// with --host / --join, driven by replays, paced at 60 Hz, traced.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "support/ProgramPeer.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::FreePort;
using testing::JsonField;
using testing::Peer;

// Clicks the loadout's Start (and first a weapon kind's button, if given).
std::string Loadout(int tick, int kindX = -1) {
  std::string s;
  if (kindX >= 0)
    s += std::to_string(tick - 10) + " mouse down left " + std::to_string(kindX) + " 30\n" +
         std::to_string(tick - 9) + " mouse up left " + std::to_string(kindX) + " 30\n";
  return s + std::to_string(tick) + " mouse down left 262 445\n" + std::to_string(tick + 1) +
         " mouse up left 262 445\n";
}

// Bout ticks whose state the line shows as confirmed, with its hash.
std::map<long, std::string> ConfirmedHashes(const std::vector<std::string>& trace) {
  std::map<long, std::string> out;
  for (const std::string& l : trace) {
    std::string net = JsonField(l, "net");
    std::string tick = JsonField(net, "boutTick"), confirmed = JsonField(net, "confirmed");
    if (net == "null" || tick == "null" || confirmed == "null") continue;
    if (std::stol(tick) <= std::stol(confirmed)) out[std::stol(tick)] = JsonField(l, "hash");
  }
  return out;
}

TEST(OnlineProgram, TwoPeersChooseTheirOwnWeaponsAndAgreeOnEveryConfirmedTick) {
  auto dir = testing::TempDir("online-bout");
  Peer host{dir, "host"}, guest{dir, "guest"};
  int port = FreePort();
  // The peers connect within a few ticks; the clicks come seconds later.
  // The pause key does nothing online: the other side goes on.
  std::string hostReplay = Loadout(200) +
                           "230 key Right down\n250 key P down\n252 key P up\n290 key Z down\n350 key Z up\n"
                           "360 key Right up\n";
  std::string guestReplay =
      Loadout(190, 250) + "240 key Left down\n300 key Z down\n330 key X down\n340 key X up\n";
  auto h = std::async(std::launch::async, [&] {
    return host.Run(hostReplay, {"--host", std::to_string(port), "--delay", "3", "--frames", "520"});
  });
  int g = guest.Run(guestReplay, {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "520"});
  ASSERT_EQ(h.get(), 0) << host.Errors();
  ASSERT_EQ(g, 0) << guest.Errors();
  auto ht = host.Trace(), gt = guest.Trace();
  ASSERT_EQ(ht.size(), 520u);
  ASSERT_EQ(gt.size(), 520u);
  // Both reach the loadout in versus mode, each choosing its own record.
  auto loadoutOf = [](const std::vector<std::string>& t) {
    for (const std::string& l : t)
      if (JsonField(l, "screen") == "2") return JsonField(l, "loadout");
    return std::string();
  };
  EXPECT_EQ(JsonField(loadoutOf(ht), "selecting"), "1");
  EXPECT_EQ(JsonField(loadoutOf(gt), "selecting"), "2");
  // The bout: the guest's magic weapon is player 2's on both sides. (The side
  // that stops first leaves the other to say so and go back to the title.)
  auto lastBattle = [](const std::vector<std::string>& t) {
    for (auto it = t.rbegin(); it != t.rend(); ++it)
      if (JsonField(*it, "screen") == "3") return *it;
    return std::string();
  };
  const std::string last = lastBattle(ht);
  const std::string guestLast = lastBattle(gt);
  EXPECT_EQ(JsonField(last, "screen"), "3") << host.Errors();
  EXPECT_EQ(JsonField(last, "playMode"), "2");
  EXPECT_EQ(JsonField(JsonField(JsonField(last, "p2"), "weapon"), "category"), "2");
  EXPECT_EQ(JsonField(JsonField(JsonField(guestLast, "p2"), "weapon"), "category"), "2");
  // "net" comes after "hash" and ends the line.
  EXPECT_LT(last.find("\"hash\":"), last.find("\"net\":"));
  EXPECT_EQ(JsonField(JsonField(last, "net"), "role"), "\"host\"");
  EXPECT_EQ(JsonField(JsonField(guestLast, "net"), "role"), "\"guest\"");
  EXPECT_EQ(JsonField(ht.front(), "net"),
            "{\"role\":\"host\",\"boutTick\":null,\"confirmed\":null,\"rollback\":0,\"stalls\":0}");
  // With 3 ticks of input delay on loopback both know every input in time,
  // so nearly every line is confirmed on both sides, and they agree.
  for (const std::string& l : ht) ASSERT_EQ(JsonField(l, "paused"), "false");
  auto hh = ConfirmedHashes(ht), gh = ConfirmedHashes(gt);
  int common = 0;
  for (const auto& [tick, hash] : hh) {
    auto it = gh.find(tick);
    if (it == gh.end()) continue;
    ++common;
    EXPECT_EQ(hash, it->second) << "bout tick " << tick;
  }
  EXPECT_GT(common, 150);
  // Both players moved: the fighters are not where they started.
  EXPECT_NE(JsonField(JsonField(last, "p1"), "x"), JsonField(JsonField(ht[ht.size() - 200], "p1"), "x"));
}

TEST(OnlineProgram, APeerKilledMidBoutIsNoticedWithinThreeSecondsAndTheOtherReturnsToTheTitle) {
  auto dir = testing::TempDir("online-kill");
  Peer host{dir, "host"}, guest{dir, "guest"};
  int port = FreePort();
  auto h = std::async(std::launch::async, [&] {
    return host.Run(Loadout(150), {"--host", std::to_string(port), "--frames", "1000"});
  });
  auto g = std::async(std::launch::async, [&] {
    return guest.Run(Loadout(150), {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "5000"});
  });
  // Once the host is 60 ticks into the bout, the guest dies without a word.
  size_t killedAt = 0;
  for (int i = 0; i < 1000 && killedAt == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto t = host.Trace();
    int battle = 0;
    for (const std::string& l : t) battle += JsonField(l, "screen") == "3";
    if (battle >= 60) {
      std::ifstream pid(guest.Path("pid"));
      long id = 0;
      pid >> id;
      ASSERT_GT(id, 0);
      ::kill(static_cast<pid_t>(id), SIGKILL);
      killedAt = t.size();
    }
  }
  ASSERT_GT(killedAt, 0u);
  g.get();
  ASSERT_EQ(h.get(), 0) << host.Errors();
  auto t = host.Trace();
  size_t back = killedAt;
  while (back < t.size() && JsonField(t[back], "screen") != "1") ++back;
  ASSERT_LT(back, t.size()) << host.Errors();
  // Headless online ticks keep to 60 Hz, so 180 lines are 3 s.
  EXPECT_LE(back - killedAt, 180u);
  std::printf("[online] the host was back at the title %zu ticks after the kill\n", back - killedAt);
  EXPECT_NE(host.Errors().find("stopped answering"), std::string::npos) << host.Errors();
}

TEST(OnlineProgram, AForcedDesyncStopsBothSidesNamingTheSameTick) {
  auto dir = testing::TempDir("online-desync");
  Peer host{dir, "host"}, guest{dir, "guest"};
  int port = FreePort();
  auto h = std::async(std::launch::async, [&] {
    return host.Run(Loadout(150) + "170 key Right down\n",
                    {"--host", std::to_string(port), "--frames", "500"}, "VARNEL_TEST_DESYNC_AT=100");
  });
  int g = guest.Run(Loadout(150), {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "500"});
  ASSERT_EQ(h.get(), 0);
  ASSERT_EQ(g, 0);
  auto tickOf = [](const std::string& errors) {
    const std::string key = "differ at bout tick ";
    size_t at = errors.find(key);
    return at == std::string::npos ? -1 : std::atoi(errors.c_str() + at + key.size());
  };
  int ht = tickOf(host.Errors()), gt = tickOf(guest.Errors());
  EXPECT_EQ(ht, gt) << host.Errors() << guest.Errors();
  EXPECT_EQ(ht % 30, 0);
  EXPECT_GE(ht, 90);
  EXPECT_LE(ht, 150);
  EXPECT_EQ(JsonField(host.Trace().back(), "screen"), "1");
  EXPECT_EQ(JsonField(guest.Trace().back(), "screen"), "1");
}

TEST(OnlineProgram, OnlineOptionsAreCheckedBeforeStartUp) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--host", "0"}, "--host"},
      {{"--join", "127.0.0.1"}, "--join"},
      {{"--join", "127.0.0.1:70000"}, "--join"},
      {{"--delay", "5"}, "--delay"},
      {{"--host", "7650", "--join", "127.0.0.1:7650"}, "both"},
  };
  for (const Case& c : cases) {
    auto run = testing::RunGame("", c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
}

}  // namespace
}  // namespace varnel
