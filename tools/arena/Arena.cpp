/*
 * Plays headless bouts between two kinds of players on several threads and totals the wins,
 * lengths and decision costs. EntrantNamed turns a name into a factory, and LoadArt supplies the
 * picture sizes that Run needs. Run's workers draw bout numbers from one atomic counter; PlayBout
 * gives each bout its own state and brains. Totals are added up under a mutex and turned into
 * means once the threads have joined.
 */
#include "Arena.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "app/MainForm.h"
#include "battle/Battle.h"
#include "cpu/CpuPlayer.h"
#include "cpu/ScriptedPlayer.h"
#include "platform/null/NullPlatform.h"
#include "screens/WeaponCatalogue.h"
#include "view/BoutView.h"

namespace varnel::arena {

namespace {

// 10,800 ticks, three minutes at 60 ticks a second.
constexpr int kTickLimit = 3 * 60 * 60;
// Decision times are counted in whole microseconds up to this (the last
// bucket holds the rest).
constexpr int kTimeBuckets = 20'000;

// The CPU time of this thread: a decision's cost, whatever else the machine
// is doing.
double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

struct BoutOutcome {
  int winner = -1;  // side, or -1 for a draw
  int ticks = 0;
  double decisionUs = 0, worstUs = 0;
  long decisions = 0, worstSteps = 0;
};

// Both brains decide on the same state and the previous tick's inputs, before Step runs, so
// neither sees the other's choice for this tick. The times vector must not be empty, because its
// last bucket takes the overflow.
BoutOutcome PlayBout(const Entrant& p1, const Entrant& p2, const WeaponRow& w1, const WeaponRow& w2,
                     uint64_t seed, const Art& art, bool timeP1, bool timeP2, std::vector<long>& times) {
  BattleDef def;
  def.fighters[0] = FighterDef{w1.index, w1.category, w1.power, w1.size, w1.special};
  def.fighters[1] = FighterDef{w2.index, w2.category, w2.power, w2.size, w2.special};
  def.art[0] = art.side[0];
  def.art[1] = art.side[1];
  BattleState s = NewBout(def);
  // Seeds never meet across neighbouring bouts: seed 5 gives 11 and 12, seed 6 gives 13 and 14.
  std::unique_ptr<BattleBrain> brains[2] = {p1.make(0, seed * 2 + 1), p2.make(1, seed * 2 + 2)};
  const bool timed[2] = {timeP1, timeP2};
  BoutOutcome out;
  TickInput last;
  for (out.ticks = 0; out.ticks < kTickLimit; ++out.ticks) {
    TickInput in;
    for (int side = 0; side < 2; ++side) {
      if (!timed[side]) {
        in.player[side] = brains[side]->Decide(s, last);
        continue;
      }
      const double t0 = ThreadCpuUs();
      in.player[side] = brains[side]->Decide(s, last);
      const double us = ThreadCpuUs() - t0;
      out.decisionUs += us;
      out.worstUs = std::max(out.worstUs, us);
      // The cast cuts off the fraction: 37.8 us goes to bucket 37, and 25,000 us to the last one,
      // 19,999.
      ++times[std::min<size_t>(static_cast<size_t>(us), times.size() - 1)];
      ++out.decisions;
      if (const auto* cpu = dynamic_cast<const CpuPlayer*>(brains[side].get()))
        out.worstSteps = std::max(out.worstSteps, cpu->LastSteps());
    }
    last = in;
    if (Step(s, in).boutOver) break;
  }
  // Both down, or neither down at the tick limit, is a draw; otherwise the side still standing
  // wins.
  const bool f1 = s.Fighters[0].FFallen, f2 = s.Fighters[1].FFallen;
  out.winner = f1 == f2 ? -1 : f1 ? 1 : 0;
  return out;
}

}  // namespace

std::optional<Entrant> EntrantNamed(const std::string& name) {
  if (name.size() == 4 && name.rfind("cpu", 0) == 0 && name[3] >= '1' && name[3] <= '5') {
    const int level = name[3] - '0';
    return Entrant{name, true, [level](int side, uint64_t seed) {
                     return std::unique_ptr<BattleBrain>(new CpuPlayer(side, level, seed));
                   }};
  }
  using H = ScriptedPlayer::Habit;
  const std::pair<const char*, H> habits[] = {{"walk", H::WalkAndAttack},
                                              {"dive", H::JumpAndDive},
                                              {"shoot", H::KeepAndShoot},
                                              {"random", H::RandomButtons}};
  for (const auto& [n, habit] : habits) {
    if (name != n) continue;
    // A plain copy, since C++17 does not let a lambda capture a structured binding.
    const H h = habit;
    return Entrant{name, false, [h](int side, uint64_t seed) {
                     return std::unique_ptr<BattleBrain>(new ScriptedPlayer(side, h, seed));
                   }};
  }
  return std::nullopt;
}

Art LoadArt() {
  // Declared before the form it is passed to, so it is destroyed after it.
  platform::NullPlatform np;
  TForm1 form(np.p);
  Art art;
  art.side[0] = ArtOf(form.BodyList, form.EffectList);
  art.side[1] = ArtOf(form.MirrorList, form.MirrorEffect);
  form.FormClose();
  return art;
}

Result Run(const Entrant& a, const Entrant& b, int bouts, int threads, uint64_t seed, const Art& art) {
  const auto rows = CatalogueRows();
  const int pairs = static_cast<int>(rows.size() * rows.size());
  std::atomic<int> next{0};
  std::mutex lock;
  Result r;
  double ticks = 0;
  // At most one entrant is timed, so the figures never mix two CPUs: in cpu5 against cpu4 only
  // cpu5 counts.
  const bool timeA = a.cpu, timeB = b.cpu && !a.cpu;
  std::vector<long> times(kTimeBuckets);
  auto work = [&] {
    std::vector<long> mine(kTimeBuckets);
    for (int i; (i = next++) < bouts;) {
      // Bouts 2k and 2k+1 share a weapon pair with the sides swapped. With 8 rows, bouts 20 and 21
      // are pair 10: A has row 1, B row 2.
      const int pair = (i / 2) % pairs;
      const WeaponRow& wa = rows[pair / rows.size()];
      const WeaponRow& wb = rows[pair % rows.size()];
      const bool aFirst = i % 2 == 0;
      const BoutOutcome o = aFirst ? PlayBout(a, b, wa, wb, seed + i, art, timeA, timeB, mine)
                                   : PlayBout(b, a, wb, wa, seed + i, art, timeB, timeA, mine);
      std::lock_guard<std::mutex> g(lock);
      ++r.bouts;
      ticks += o.ticks;
      // Side 0 is A only when aFirst holds, so a win by side 1 in an odd bout also goes to A.
      if (o.winner < 0)
        ++r.draws;
      else if ((o.winner == 0) == aFirst)
        ++r.winsA;
      else
        ++r.winsB;
      // Holds the sum until the division after the join.
      r.meanDecisionUs += o.decisionUs;
      r.decisions += o.decisions;
      r.worstDecisionUs = std::max(r.worstDecisionUs, o.worstUs);
      r.worstDecisionSteps = std::max(r.worstDecisionSteps, o.worstSteps);
    }
    // Each thread merges its own buckets once at the end, so timing a decision takes no lock.
    std::lock_guard<std::mutex> g(lock);
    for (int k = 0; k < kTimeBuckets; ++k) times[k] += mine[k];
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  r.meanTicks = r.bouts ? ticks / r.bouts : 0;
  r.meanDecisionUs = r.decisions ? r.meanDecisionUs / r.decisions : 0;
  // The time under which all but a thousandth of the decisions stayed.
  long below = 0;
  for (int k = 0; k < kTimeBuckets && r.decisions > 0; ++k) {
    below += times[k];
    // With 5,000 decisions at most 5 may be slower; below 1,000 the integer division gives 0 and
    // the slowest bucket is reported. k + 1 is the bucket's upper edge.
    if (below >= r.decisions - r.decisions / 1000) {
      r.thousandthDecisionUs = k + 1;
      break;
    }
  }
  return r;
}

Interval Wilson(int wins, int n) {
  // With no bouts the rate could be anything, and the divisions by n are avoided.
  if (n == 0) return {0, 1};
  // 1.96 is the normal deviate for 95 %. Unlike the plain p ± error, this stays useful at the
  // ends: 0 wins in 10 gives 0 to about 0.28.
  const double z = 1.96, p = static_cast<double>(wins) / n;
  const double d = 1 + z * z / n, centre = (p + z * z / (2.0 * n)) / d;
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / d;
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace varnel::arena
