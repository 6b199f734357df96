// Faults through the real programs: two headless peers on 127.0.0.1 (the
// guest through the tests' relay where a way goes dark), 60 bout ticks into
// a bout the guest is stopped (SIGSTOP, then SIGCONT), a side is killed, or
// one way of the link goes dark. What each side did is read from its trace
// and its standard error, counted in trace lines (a line is a frame: never
// more than 60 a second, fewer on a busy machine), never by the test's clock.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "replay/ReplayStore.h"
#include "support/ProgramPeer.h"
#include "support/RunGame.h"
#include "support/UdpRelay.h"

namespace varnel {
namespace {

using testing::FreePort;
using testing::JsonField;
using testing::Peer;

struct Fault {
  const char* name;
  enum class Kind { kStop, kKill, kDark } kind;
  int side;  // stopped or killed: 0 host, 1 guest; dark: the way to this side
  int ms;
  int waitSeconds;  // online.wait on both sides
  bool resumes;
};

// The line the trace had when the fault began, and each line's fields.
struct Seen {
  size_t faultLine[2] = {0, 0};
  int status[2] = {-1, -1};
};

std::string Clicks() {
  // The loadout's Start, then walk a little and keep striking.
  std::string s =
      "150 mouse down left 262 445\n151 mouse up left 262 445\n160 key Right down\n200 key Right up\n";
  for (int t = 210; t < 2000; t += 20)
    s += std::to_string(t) + " key Z down\n" + std::to_string(t + 4) + " key Z up\n";
  return s;
}

long PidOf(const Peer& p) {
  std::ifstream in(p.Path("pid"));
  long id = 0;
  in >> id;
  return id;
}

size_t BattleLines(const std::vector<std::string>& t) {
  return size_t(
      std::count_if(t.begin(), t.end(), [](const std::string& l) { return JsonField(l, "screen") == "3"; }));
}

// The first line at or after FROM whose "net" says the link is interrupted.
std::optional<size_t> FirstNotice(const std::vector<std::string>& t, size_t from) {
  for (size_t i = from; i < t.size(); ++i)
    if (JsonField(JsonField(t[i], "net"), "interrupted") != "null") return i;
  return std::nullopt;
}

std::optional<size_t> FirstTitle(const std::vector<std::string>& t, size_t from) {
  for (size_t i = from; i < t.size(); ++i)
    if (JsonField(t[i], "screen") == "1") return i;
  return std::nullopt;
}

TEST(OnlineFaults, StopsKillsAndOneWayOutagesThroughTheRealPrograms) {
  const Fault faults[] = {
      {"guest stopped 1 s", Fault::Kind::kStop, 1, 1000, 10, true},
      {"guest stopped 3 s", Fault::Kind::kStop, 1, 3000, 10, true},
      {"guest stopped 10 s, a 5 s wait", Fault::Kind::kStop, 1, 10000, 5, false},
      {"guest killed", Fault::Kind::kKill, 1, 0, 3, false},
      {"host killed", Fault::Kind::kKill, 0, 0, 3, false},
      {"dark to the host 2 s", Fault::Kind::kDark, 0, 2000, 10, true},
      {"dark to the guest 2 s", Fault::Kind::kDark, 1, 2000, 10, true},
      {"dark to the host 5 s", Fault::Kind::kDark, 0, 5000, 10, true},
      {"dark to the guest 5 s", Fault::Kind::kDark, 1, 5000, 10, true},
  };
  constexpr size_t kCount = std::size(faults);
  auto dir = testing::TempDir("online-faults");
  std::vector<Seen> seen(kCount);
  std::vector<std::future<void>> runs;
  for (size_t i = 0; i < kCount; ++i) {
    runs.push_back(std::async(std::launch::async, [&, i] {
      const Fault& f = faults[i];
      const std::string stem = "case" + std::to_string(i);
      Peer peers[2] = {{dir, stem + "-host"}, {dir, stem + "-guest"}};
      std::vector<std::string> args[2];
      for (int p = 0; p < 2; ++p) {
        const auto config = dir / (peers[p].name + "-config");
        std::filesystem::create_directories(config);
        std::ofstream(config / "settings.ini") << "[online]\nwait = " << f.waitSeconds << "\n";
        args[p] = {"--config", config.string(), "--frames", "1500"};
      }
      std::unique_ptr<testing::UdpRelay> relay;
      if (f.kind == Fault::Kind::kDark) {
        testing::RelaySettings rs;
        rs.jitterMs = 0;
        rs.duplicatePercent = rs.reorderPercent = 0;
        relay = std::make_unique<testing::UdpRelay>(uint16_t(0), rs);
      }
      // The host's port is found once the relay holds its own.
      const int port = FreePort();
      int reach = port;
      if (relay) {
        relay->SetHostPort(uint16_t(port));
        reach = relay->Port();
      }
      args[0].insert(args[0].end(), {"--host", std::to_string(port)});
      args[1].insert(args[1].end(), {"--join", "127.0.0.1:" + std::to_string(reach)});
      auto host = std::async(std::launch::async, [&] { return peers[0].Run(Clicks(), args[0]); });
      auto guest = std::async(std::launch::async, [&] { return peers[1].Run(Clicks(), args[1]); });
      // 60 battle lines on both sides, then the fault (within a bound).
      for (int k = 0; k < 3000; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (BattleLines(peers[0].Trace()) >= 60 && BattleLines(peers[1].Trace()) >= 60) break;
      }
      for (int p = 0; p < 2; ++p) seen[i].faultLine[p] = peers[p].Trace().size();
      switch (f.kind) {
        case Fault::Kind::kStop:
          ::kill(pid_t(PidOf(peers[f.side])), SIGSTOP);
          std::this_thread::sleep_for(std::chrono::milliseconds(f.ms));
          ::kill(pid_t(PidOf(peers[f.side])), SIGCONT);
          break;
        case Fault::Kind::kKill:
          ::kill(pid_t(PidOf(peers[f.side])), SIGKILL);
          break;
        case Fault::Kind::kDark:
          relay->BlackOut(f.side == 0 ? testing::UdpRelay::Way::kToHost : testing::UdpRelay::Way::kToGuest,
                          std::chrono::milliseconds(f.ms));
          break;
      }
      seen[i].status[0] = host.get();
      seen[i].status[1] = guest.get();
    }));
  }
  for (auto& r : runs) r.get();

  for (size_t i = 0; i < kCount; ++i) {
    const Fault& f = faults[i];
    SCOPED_TRACE(f.name);
    const std::string stem = "case" + std::to_string(i);
    Peer peers[2] = {{dir, stem + "-host"}, {dir, stem + "-guest"}};
    const bool killed = f.kind == Fault::Kind::kKill;
    for (int p = 0; p < 2; ++p) {
      if (killed && p == f.side) continue;
      SCOPED_TRACE(p == 0 ? "host" : "guest");
      EXPECT_EQ(seen[i].status[p], 0) << peers[p].Errors();
      const auto t = peers[p].Trace();
      const size_t from = seen[i].faultLine[p];
      const bool stoppedHere = f.kind == Fault::Kind::kStop && p == f.side;
      // The side that was not stopped says so within 3 s (a stopped side
      // cannot; it knows once it runs again).
      if (!stoppedHere) {
        auto notice = FirstNotice(t, from);
        ASSERT_TRUE(notice) << peers[p].Errors();
        EXPECT_LE(*notice - from, 180u);
      }
      const std::string errors = peers[p].Errors();
      if (f.resumes) {
        EXPECT_EQ(errors.find("stopped answering"), std::string::npos) << errors;
        // The same bout went on well past the fault, the notice gone. (The
        // side whose run ends first closes the link for the other.)
        long furthest = -1;
        for (size_t k = from; k < t.size(); ++k) {
          const std::string net = JsonField(t[k], "net");
          if (JsonField(t[k], "screen") != "3" || JsonField(net, "boutTick") == "null") continue;
          if (JsonField(net, "interrupted") == "null")
            furthest = std::max(furthest, std::stol(JsonField(net, "boutTick")));
        }
        EXPECT_GT(furthest, 400) << errors;
      } else {
        EXPECT_NE(errors.find("stopped answering"), std::string::npos) << errors;
        auto title = FirstTitle(t, from);
        ASSERT_TRUE(title);
        if (stoppedHere) {
          // Past the wait already: it ends on its first frames back.
          EXPECT_LE(*title - from, 10u);
        } else {
          EXPECT_LE(*title - from, size_t(f.waitSeconds + 3) * 60);
        }
      }
    }
    // Both replays of the bout agree as far as both go.
    if (killed) continue;
    std::optional<replay::BoutReplay> replays[2];
    for (int p = 0; p < 2; ++p) {
      // With --config the replays go beside the settings.
      auto files = replay::ReplayStore(dir / (peers[p].name + "-config") / "replays").Files();
      ASSERT_EQ(files.size(), 1u) << peers[p].Errors();
      std::string error;
      replays[p] = replay::LoadReplayFile(files.front(), &error);
      ASSERT_TRUE(replays[p]) << error;
    }
    const uint32_t both = std::min(replays[0]->ticks, replays[1]->ticks);
    EXPECT_GE(both, 50u);
    const auto in0 = replays[0]->Inputs(), in1 = replays[1]->Inputs();
    for (uint32_t t = 0; t < both; ++t) ASSERT_EQ(in0[t], in1[t]) << "tick " << t;
    // The state's marks, where both took one (each also marks its own end).
    for (uint32_t t = 0; t <= both; ++t) {
      auto a = replays[0]->MarkAt(t), b = replays[1]->MarkAt(t);
      if (a && b) {
        ASSERT_EQ(*a, *b) << "tick " << t;
      }
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnel
