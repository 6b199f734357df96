#pragma once

#include <time.h>

#include <utility>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/MatchFlow.h"
#include "net/MatchLink.h"
#include "net/OnlineBout.h"
#include "support/ToyGame.h"

namespace varnel::testing {

// What one scripted peer saw of its bout.
struct PeerRun {
  std::string error;  // the link's notice when it did not finish
  std::vector<uint64_t> confirmedHashes;
  rollback::SessionStats stats;
  int64_t frames = 0;
  double seconds = 0;
  std::optional<int32_t> desync;
  int64_t drops = 0;      // every packet the codec dropped
  int64_t malformed = 0;  // of those, the ones no honest peer sends
  bool finished = false;
  int maxDepth = 0;
  // Per bout frame: 0 stepped, 1 stalled, 2 waited for the clock; and the
  // rollback depth of that frame.
  std::vector<uint8_t> frameKinds;
  std::vector<uint8_t> frameRollbacks;
  double cpuSeconds = 0;      // this peer's thread, over the bout
  double decidedSeconds = 0;  // from the bout's start until it was decided here
};

inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Plays one toy bout over a match link at 60 frames a second: each side
// chooses, is ready, and begins when it knows both are. After the
// result it keeps the link up a moment so the other side's last
// acknowledgements get through. The bout steps by `Game`'s rules (another
// than the other side's forces a desync).
template <class Game = ToyGame>
PeerRun PlayScripted(net::MatchLink& link, uint32_t seed, std::chrono::seconds limit = std::chrono::seconds(30)) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrame = std::chrono::nanoseconds(1000000000 / 60);
  PeerRun run;
  auto start = Clock::now();
  auto next = start;
  std::chrono::nanoseconds postpone{0};
  auto pace = [&] {
    next += kFrame + std::exchange(postpone, std::chrono::nanoseconds(0));
    std::this_thread::sleep_until(next);
    return Clock::now() - start < limit;
  };
  // The loadout: choose, be ready, and begin once both are.
  net::MatchFlow flow(link);
  flow.Choose(2, 1);
  bool begun = false;
  while (!begun && pace()) {
    flow.Update();
    if (flow.GetStage() == net::MatchFlow::Stage::kOver) break;
    if (link.GetPhase() != net::MatchLink::Phase::kConnected) continue;
    flow.Choose(2, 1);
    flow.Ready();
    begun = flow.TakeBoutStart();
  }
  if (!begun) {
    run.error = link.Notice().empty() ? "no bout" : link.Notice();
    return run;
  }
  std::vector<Controls> script = ScriptedControls(seed, 4000);
  net::OnlineBout<Game> bout(link, typename Game::State{}, flow.Bout(), flow.BoutDelay());
  auto& s = bout.GetSession();
  auto boutStart = Clock::now();
  const double cpuStart = ThreadCpuSeconds();
  int after = 0;
  while (pace()) {
    const auto& r = bout.Frame(script[size_t(s.LocalNewest() + 1)]);
    postpone = std::chrono::nanoseconds(r.postponeNs);
    ++run.frames;
    if (s.DecidedTick() && run.decidedSeconds == 0)
      run.decidedSeconds = std::chrono::duration<double>(Clock::now() - boutStart).count();
    if (!s.DecidedTick() || r.stepped || r.rollback) {
      run.frameKinds.push_back(r.stepped ? 0 : r.stalled ? 1 : 2);
      run.frameRollbacks.push_back(static_cast<uint8_t>(r.rollback));
    }
    for (const auto& c : r.confirmed) run.confirmedHashes.push_back(c.hash);
    // Stopped or over: a little longer, so the last messages get out.
    if (bout.Stopped() && ++after > 30) break;
    if (link.GetPhase() == net::MatchLink::Phase::kClosed) break;
    if (bout.Finished() && ++after > 30) break;
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - boutStart).count();
  run.cpuSeconds = ThreadCpuSeconds() - cpuStart;
  run.stats = s.Stats();
  run.desync = bout.DesyncTick();
  run.drops = link.Drops().Total();
  run.malformed = run.drops - link.Drops()[net::DropReason::kNotExpected];
  run.finished = bout.Finished();
  if (!run.finished && !run.desync) run.error = link.Notice().empty() ? "out of time" : link.Notice();
  return run;
}

}  // namespace varnel::testing
