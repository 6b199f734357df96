// The online table: two scripted peers over ENet on 127.0.0.1 through the
// tests' seeded relay, one long bout per setting, and per side the figures
// players feel: stalls at the start and after, rollback depths, tick rate
// and CPU. Run by bench/online_table.sh; the results go in bench/README.md.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "net/MatchLink.h"
#include "support/ScriptedPeer.h"
#include "support/UdpRelay.h"

namespace varnel {
namespace {

// The toy duel made long: only its tick count decides it.
struct LongToy {
  // At the 60 frames a second the table counts with, 3600 ticks make a bout of one minute.
  static constexpr int32_t kLength = 3600;
  using State = testing::ToyGame::State;
  static rollback::StepReport Step(State& s, const TickInput& in) {
    rollback::StepReport r = testing::ToyGame::Step(s, in);
    // The reset comes after the toy's own step, so damage lasts no longer than the tick that dealt
    // it. Both peers do the same, which keeps their hashes comparable.
    s.hp[0] = s.hp[1] = 60;  // nobody falls: the bout runs its length
    // Replaces the toy's own verdict, and stays true for every tick from kLength on.
    r.decided = s.tick >= kLength;
    return r;
  }
  static uint64_t Hash(const State& s) { return testing::ToyGame::Hash(s); }
};

struct Setting {
  const char* name;
  testing::RelaySettings relay;
};

std::vector<Setting> Settings() {
  // Sets only these three fields; the rest keep the relay's defaults, which is why the pure
  // setting clears duplicates and reordering itself.
  auto make = [](int rtt, int jitter, int loss) {
    testing::RelaySettings r;
    r.roundTripMs = rtt;
    r.jitterMs = jitter;
    r.lossPercent = loss;
    return r;
  };
  testing::RelaySettings pure = make(0, 0, 0);
  pure.duplicatePercent = pure.reorderPercent = 0;
  testing::RelaySettings bursts = make(60, 5, 0);
  // 300 ms out of every 3000 is a tenth of the time, with no random loss on top.
  bursts.burstEveryMs = 3000;
  bursts.burstMs = 300;
  // The round trip stays 0 here because the delay is given per direction: 120 + 10 = 130 ms there
  // and back.
  testing::RelaySettings lopsided = make(0, 2, 0);
  lopsided.toHostMs = 120;
  lopsided.toGuestMs = 10;
  return {{"0 ms", pure},
          {"20 ms", make(20, 2, 0)},
          {"60 ± 10 ms", make(60, 10, 0)},
          {"100 ± 10 ms, 5 % loss", make(100, 10, 5)},
          {"150 ms, 10 % loss", make(150, 2, 10)},
          {"200 ms", make(200, 2, 0)},
          {"60 ms, 300 ms lost every 3 s", bursts},
          {"one way 120 ms, back 10 ms", lopsided}};
}

// side[0] is the host and side[1] the guest. A non-empty error means the link was never set up,
// and the sides then hold no run.
struct Row {
  std::string name;
  testing::PeerRun side[2];
  std::string error;
};

Row Play(const Setting& setting, uint32_t seed, int delay) {
  Row row{setting.name, {}, {}};
  std::string error;
  // Port 0 lets the system pick a free one, so bouts running in parallel don't collide. The guest
  // joins the relay's port, not the host's, so its traffic passes through the relay.
  auto host =
      net::MatchLink::Host("127.0.0.1", 0, net::Identity{net::kProtocolVersion, 5, "host"}, delay, &error);
  if (!host) return row.error = error, row;
  testing::RelaySettings rs = setting.relay;
  rs.seed = seed;
  testing::UdpRelay relay(host->Port(), rs);
  auto guest = net::MatchLink::Join("127.0.0.1", relay.Port(),
                                    net::Identity{net::kProtocolVersion, 5, "guest"}, &error);
  if (!guest) return row.error = error, row;
  // Both peers must run at once, so the host gets its own thread and the guest uses this one. The
  // seeds differ per side and per row: 100 gives 201 and 202, 101 gives 203 and 204.
  auto h = std::async(std::launch::async, [&] {
    return testing::PlayScripted<LongToy>(*host, seed * 2 + 1, std::chrono::seconds(120));
  });
  row.side[1] = testing::PlayScripted<LongToy>(*guest, seed * 2 + 2, std::chrono::seconds(120));
  row.side[0] = h.get();
  return row;
}

// Counts the frames of non-zero kind in [from, to), cut off at the run's end, so SIZE_MAX means
// "to the last frame".
int Stalls(const testing::PeerRun& r, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from; i < r.frameKinds.size() && i < to; ++i) n += r.frameKinds[i] != 0;
  return n;
}

// Ticks both sides confirmed with the same hash, from the first.
size_t Agreeing(const Row& row) {
  const auto& a = row.side[0].confirmedHashes;
  const auto& b = row.side[1].confirmedHashes;
  // Stops at the first difference: 7, 8, 9 against 7, 8, 4 gives 2, even if later hashes match
  // again.
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
  using namespace varnel;
  const int delay = argc > 1 ? std::atoi(argv[1]) : 1;
  const int parallel = argc > 2 ? std::atoi(argv[2]) : 4;
  std::vector<Setting> settings = Settings();
  std::vector<Row> rows(settings.size());
  // Runs the settings in batches, each finished before the next starts: 8 settings at 4 in
  // parallel make two. Results are stored by index and seeds depend only on the index, so neither
  // row order nor seeds change with the batch size.
  for (size_t first = 0; first < settings.size(); first += size_t(parallel)) {
    std::vector<std::future<Row>> running;
    for (size_t i = first; i < settings.size() && i < first + size_t(parallel); ++i)
      running.push_back(
          std::async(std::launch::async, [&, i] { return Play(settings[i], 100 + uint32_t(i), delay); }));
    for (size_t i = 0; i < running.size(); ++i) rows[first + i] = running[i].get();
  }
  std::printf("input delay %d; each cell host / guest\n\n", delay);
  std::printf(
      "| setting | agreeing ticks | stalls, first second | stalls after | rollbacks | mean rollback | worst "
      "rollback | tick rate | CPU |\n|---|---|---|---|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    if (!row.error.empty()) {
      std::printf("| %s | failed: %s |\n", row.name.c_str(), row.error.c_str());
      continue;
    }
    const auto& h = row.side[0];
    const auto& g = row.side[1];
    auto rate = [](const testing::PeerRun& r) {
      return r.decidedSeconds > 0 ? r.stats.steps / r.decidedSeconds : 0.0;
    };
    // Processor time as a share of elapsed time: 1.5 s over 60 s prints 2.5 %.
    auto cpu = [](const testing::PeerRun& r) { return r.seconds > 0 ? 100 * r.cpuSeconds / r.seconds : 0.0; };
    // If either side did not finish, both error texts follow the last column. That temporary
    // string lives until printf returns.
    std::printf(
        "| %s | %zu of %zu / %zu | %d / %d | %d / %d | %lld / %lld | %.2f / %.2f | %d / %d | %.2f / %.2f Hz "
        "| %.1f / %.1f %% |%s\n",
        row.name.c_str(), Agreeing(row), h.confirmedHashes.size(), g.confirmedHashes.size(), Stalls(h, 0, 60),
        Stalls(g, 0, 60), Stalls(h, 60, SIZE_MAX), Stalls(g, 60, SIZE_MAX), (long long)h.stats.rollbacks,
        (long long)g.stats.rollbacks, h.stats.MeanRollback(), g.stats.MeanRollback(), h.stats.maxRollback,
        g.stats.maxRollback, rate(h), rate(g), cpu(h), cpu(g),
        h.finished && g.finished ? "" : (" " + h.error + " " + g.error).c_str());
  }
  return 0;
}
