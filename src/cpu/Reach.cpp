/*
 * Measures at which distances a ground attack hits by playing it out in bouts of its own, leaving
 * the caller's bout untouched. ReachOf answers from a table kept for the run; on a miss Find
 * searches the distances, and Lands plays one attack at each, in a new bout from Trial. The table
 * is shared by all callers, so a mutex guards it.
 */
#include "cpu/Reach.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "battle/Battle.h"
#include "battle/FrameData.h"

namespace varnel {

namespace {

// Bounds the 12-pixel steps only: when 396 still lands, the halving tries distances up to 407.
constexpr int kFarthest = 400;

// A bout with only the attacker's weapon and pictures of `s`, the other
// standing `ahead` pixels in front of it.
BattleState Trial(const BattleState& s, int side, int ahead) {
  BattleDef def;
  for (int i = 0; i < 2; ++i) {
    const TPlayer& f = s.Fighters[i];
    def.fighters[i] =
        FighterDef{f.FWeapon.Index, f.FWeapon.Category, f.FWeapon.Power, f.FWeapon.Size, f.FSpecial};
    def.art[i] = s.Art[i];
  }
  BattleState t = NewBout(def);
  // The pair stands centred on 320. Truncating shifts both together, so the gap stays exact: 101
  // ahead for side 0 gives 269.5, hence 269 and 370.
  const double x = 320 - (side == 0 ? ahead : -ahead) / 2.0;
  t.Fighters[side].X = std::trunc(x);
  t.Fighters[1 - side].X = t.Fighters[side].X + (side == 0 ? ahead : -ahead);
  return t;
}

bool Lands(const BattleState& s, int side, uint8_t kind, int ahead) {
  BattleState t = Trial(s, side, ahead);
  TickInput in;
  in.player[side].bits = static_cast<uint8_t>(Controls::kAttack | (kind == 2   ? Controls::kUp
                                                                   : kind == 3 ? Controls::kDown
                                                                               : 0));
  const int last = LiveFramesOf(kind, s.Fighters[side].FSpecial).last;
  const int before = t.Fighters[1 - side].FHitPoints;
  for (int k = 0; k <= last + 1; ++k) {
    Step(t, in);
    in.player[side].bits = 0;
    // Only the slash counts: a magic weapon's shot flies on beyond any reach.
    if (t.Fighters[1 - side].FHurtTimer > 0) return true;
    if (t.Fighters[1 - side].FHitPoints != before) return false;
  }
  return false;
}

ReachSpan Find(const BattleState& s, int side, uint8_t kind) {
  // A first distance that lands, coarsely; then each edge by halving.
  int inside = -1;
  for (int d = 0; d <= kFarthest && inside < 0; d += 12)
    if (Lands(s, side, kind, d)) inside = d;
  if (inside < 0) return {};
  int lo = inside, hi = inside;
  // The scan found no landing 12 short of `inside`.
  for (int out = inside - 12; inside > 0 && lo - out > 1;) {
    // lo lands and out misses throughout, so they close on the edge: with 48 landing and 36 not,
    // 42 is tried next, and the loop ends when the two are neighbours.
    const int mid = (lo + out) / 2;
    (Lands(s, side, kind, mid) ? lo : out) = mid;
  }
  while (hi + 12 <= kFarthest && Lands(s, side, kind, hi + 12)) hi += 12;
  for (int out = hi + 12; out - hi > 1;) {
    const int mid = (hi + out) / 2;
    (Lands(s, side, kind, mid) ? hi : out) = mid;
  }
  return {lo, hi};
}

}  // namespace

ReachSpan ReachOf(const BattleState& s, int side, uint8_t kind) {
  const TPlayer& f = s.Fighters[side];
  // Folded before the key is built, so the knife's kinds share one entry.
  if (f.FSpecial == 2) kind = 1;
  using Key = std::tuple<int, int, int, int, int, int, int, uint64_t>;
  uint64_t art = 1469598103934665603ull;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s.Art);
       p < reinterpret_cast<const unsigned char*>(s.Art + 2); ++p)
    art = (art ^ *p) * 1099511628211ull;
  const Key key{side,       kind, f.FWeapon.Index, f.FWeapon.Category, f.FWeapon.Power, f.FWeapon.Size,
                f.FSpecial, art};
  static std::mutex lock;
  static std::map<Key, ReachSpan> known;
  {
    // The lock is let go while Find runs, so two threads may measure the same key; emplace then
    // keeps the first entry.
    std::lock_guard<std::mutex> g(lock);
    if (auto it = known.find(key); it != known.end()) return it->second;
  }
  const ReachSpan r = Find(s, side, kind);
  std::lock_guard<std::mutex> g(lock);
  known.emplace(key, r);
  return r;
}

int LongestReach(const BattleState& s, int side) {
  // Stays -1 when no kind lands, as an empty span's hi is -1.
  int longest = -1;
  for (uint8_t kind = 1; kind <= 3; ++kind) longest = std::max(longest, ReachOf(s, side, kind).hi);
  return longest;
}

}  // namespace varnel
