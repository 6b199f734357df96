#include "cpu/CpuPlayer.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/FrameData.h"
#include "battle/WeaponCategory.h"
#include "cpu/Reach.h"

namespace varnel {

namespace {

struct LevelTraits {
  int reaction;       // ticks between the bout as it is and as the CPU sees it
  double mistake;     // chance of a random plan
  double hesitation;  // chance of standing still instead
  int horizon;        // ticks looked ahead (0: choose by rule)
  bool weaponMoves;   // shots from afar, dashes, the second jump
  int guesses;        // of the other's next move: 1 keeps holding, more also strikes or walks
  bool foresees;      // plays the ticks it has not seen yet forward from what it did in them
  bool hops;          // jumps without striking (over shots), and chooses again in the air
  int beam;           // plans that go on against every guess (0: all)
  double caution;     // what a hit point of its own is worth against one of the other's
  bool cunning;       // two-part plans, the other's habit, spacing by both reaches
};

constexpr LevelTraits kLevels[5] = {
    {25, 0.35, 0.30, 0, false, 1, false, false, 0, 1.3, false},
    {20, 0.22, 0.20, 40, false, 1, false, false, 0, 1.3, false},
    {14, 0.12, 0.12, 50, true, 2, false, false, 0, 1.3, false},
    {10, 0.05, 0.05, 50, true, 3, false, false, 0, 1.3, false},
    {6, 0.01, 0.01, 60, true, 4, true, true, 5, 1.6, true},
};

// Ticks outside every reach without moving before it must close in.
constexpr int kStandOff = 75;

using Plan = CpuPlayer::Plan;

// Ticks a hop holds the jump: past them, holding it raises the arc no more.
constexpr int kHopHold = 14;

Controls Held(int side, bool forward, bool back, uint8_t other = 0) {
  Controls c;
  c.bits = other;
  const Controls::Bit fwd = side == 0 ? Controls::kRight : Controls::kLeft;
  const Controls::Bit bwd = side == 0 ? Controls::kLeft : Controls::kRight;
  if (forward) c.Set(fwd, true);
  if (back) c.Set(bwd, true);
  return c;
}

// Signed distance from the fighter to the other, positive ahead of it.
double Ahead(const BattleState& s, int side) {
  const double dx = s.Fighters[1 - side].X - s.Fighters[side].X;
  return side == 0 ? dx : -dx;
}

}  // namespace

CpuPlayer::CpuPlayer(int side, int level, uint64_t seed)
    : side_(side), level_(std::clamp(level, kMinLevel, kMaxLevel)), rng_(seed), model_(1 - side) {}

Controls CpuPlayer::PlanControls(Plan plan, int k, int side) {
  constexpr uint8_t A = Controls::kAttack, J = Controls::kJump, U = Controls::kUp, D = Controls::kDown;
  switch (plan) {
    case Plan::Idle:
      return {};
    case Plan::Forward:
      return Held(side, true, false);
    case Plan::Back:
      return Held(side, false, true);
    case Plan::DashForward:  // a double tap, then held
      return Held(side, k != 2, false);
    case Plan::DashBack:
      return Held(side, false, k != 2);
    case Plan::Neutral:
      return Held(side, false, false, k < 2 ? A : 0);
    case Plan::Up:
      return Held(side, false, false, k < 2 ? (A | U) : 0);
    case Plan::Down:
      return Held(side, false, false, k < 2 ? (A | D) : 0);
    case Plan::JumpAir:
      return Held(side, k < 8, false, static_cast<uint8_t>((k < 10 ? J : 0) | (k >= 8 && k < 10 ? A : 0)));
    case Plan::JumpHigh:
      return Held(side, true, false, static_cast<uint8_t>((k < 30 ? J : 0) | (k >= 20 && k < 22 ? A : 0)));
    case Plan::SecondJump:  // jump, let go, jump again in the air, then dive
      return Held(
          side, true, false,
          static_cast<uint8_t>(((k < 5 || (k >= 7 && k < 25)) ? J : 0) | (k >= 18 && k < 20 ? A : 0)));
    case Plan::ApproachAttack:
      return Held(side, k < 10, false, k >= 10 && k < 12 ? A : 0);
    // A jump with no strike, held until the arc is as high as it gets: the
    // legs stay clear of a shot for the longest while. Backwards it is a
    // short one, a step out of reach.
    case Plan::Hop:
      return Held(side, false, false, k < kHopHold ? J : 0);
    case Plan::HopForward:
      return Held(side, true, false, k < kHopHold ? J : 0);
    case Plan::HopBack:
      return Held(side, false, true, k < 2 ? J : 0);
    case Plan::Count:
      break;
  }
  return {};
}

int CpuPlayer::PlanLength(Plan plan) const {
  constexpr int reaction = kCommitTicks;
  switch (plan) {
    case Plan::Idle:
    case Plan::Forward:
    case Plan::Back:
      return reaction;
    case Plan::DashForward:
    case Plan::DashBack:
      return std::max(reaction, 12);
    case Plan::Neutral:
    case Plan::Up:
    case Plan::Down:
      return std::max(reaction, 30);
    // Held only until the arc is set: the next choice, in the air, may
    // strike downwards or wait.
    case Plan::Hop:
    case Plan::HopForward:
    case Plan::HopBack:
      return kHopHold;
    default:
      return std::max(reaction, 40);
  }
}

bool CpuPlayer::Allowed(Plan plan, const TPlayer& self) const {
  const LevelTraits& t = kLevels[level_ - 1];
  switch (plan) {
    case Plan::DashForward:
      return t.weaponMoves || mustClose_;
    case Plan::DashBack:
    case Plan::JumpHigh:
      return t.weaponMoves;
    case Plan::Down:
      // The shot is a magic weapon's own move; a sword's low blow anyone uses.
      return t.weaponMoves || self.FWeapon.Category != wcMagic;
    case Plan::SecondJump:
      return t.weaponMoves && self.FSpecial == 1;
    case Plan::Hop:
    case Plan::HopForward:
    case Plan::HopBack:
      return t.hops;
    case Plan::Up:
      // The knife stabs one way whatever the direction.
      return !t.cunning || self.FSpecial != 2;
    default:
      return true;
  }
}

bool CpuPlayer::Closes(Plan plan) {
  switch (plan) {
    case Plan::Forward:
    case Plan::DashForward:
    case Plan::ApproachAttack:
    case Plan::JumpHigh:
    case Plan::HopForward:
      return true;
    default:
      return false;
  }
}

bool CpuPlayer::InAnyReach(const BattleState& s) {
  for (int side = 0; side < 2; ++side) {
    const double ahead = Ahead(s, side);
    for (uint8_t kind = 1; kind <= 3; ++kind)
      if (ReachOf(s, side, kind).Holds(ahead)) return true;
  }
  return false;
}

// The lowest level walks up and swings when near, or jumps now and then.
Plan CpuPlayer::ChooseByRule(const BattleState& s) {
  const double ahead = Ahead(s, side_);
  if (ahead < 0) return Plan::Back;
  if (mustClose_ || ahead > 260) return ahead > 200 ? Plan::DashForward : Plan::Forward;
  if (ahead > 130) return rng_.Chance(0.85) ? Plan::Forward : Plan::JumpAir;
  const int pick = rng_.Between(0, 9);
  if (pick < 4) return Plan::Neutral;
  if (pick < 6) return Plan::Up;
  if (pick < 7) return Plan::Down;
  if (pick < 8) return Plan::Back;
  return Plan::Idle;
}

// What a plan is worth: the other's hit points lost against the fighter's
// own (a fall counts most), then a small pull towards the distance at which
// its weapon lands.
double CpuPlayer::Score(const BattleState& start, const Guess& guess, Plan plan) {
  const LevelTraits& t = kLevels[level_ - 1];
  // In close quarters the top level looks further: there an attack's
  // recovery decides the exchange after the blows.
  const int horizon = t.cunning && std::fabs(Ahead(start, side_)) < 250 ? 80 : t.horizon;
  BattleState s = start;
  TickInput in;
  in.player[1 - side_] = guess.controls;
  const int length = PlanLength(plan);
  for (int k = 0; k < horizon; ++k) {
    in.player[side_] = k < length ? PlanControls(plan, k, side_) : Controls{};
    if (guess.habit) in.player[1 - side_] = model_.Play(s);
    // A strike guessed for the other is a press, not a held button.
    if (guess.press && k == 2) in.player[1 - side_].Set(Controls::kAttack, false);
    ++steps_;
    if (Step(s, in).boutOver) break;
  }
  const TPlayer& me = s.Fighters[side_];
  const TPlayer& other = s.Fighters[1 - side_];
  double score = (start.Fighters[1 - side_].FHitPoints - other.FHitPoints) -
                 t.caution * (start.Fighters[side_].FHitPoints - me.FHitPoints);
  // A shot still in flight at the end will most likely land.
  for (int i = 0; i < s.ShotCount; ++i)
    if (s.Shots[i].Life == kLive) score += s.Shots[i].Caster == side_ ? 12 : -12;
  if (other.FFallen) score += 2000;
  if (t.cunning) {
    // What the look-ahead leaves unseen: an attack still to run its course
    // (the dive's landing above all) cannot be left, and within the
    // other's reach it will be punished.
    auto locked = [](const TPlayer& f) {
      if (f.FAttackKind == 0) return 0;
      const AttackFrameData d = FrameDataOf(f.FAttackKind, f.FSpecial, f.FSize);
      return std::clamp(d.startup + d.active + d.recovery - f.FAttackFrame, 0, 100);
    };
    const double mine = Ahead(s, side_), theirs = Ahead(s, 1 - side_);
    const bool inTheirs = theirs >= -10 && theirs <= LongestReach(s, 1 - side_) + 10;
    const bool inMine = mine >= -10 && mine <= LongestReach(s, side_) + 10;
    // A blow of the other's best (the knife's stab, else the neutral attack)
    // for every 20 ticks it must stand there.
    auto blow = [](const TPlayer& f) { return f.FPower * (f.FSpecial == 2 ? 15 : 7); };
    if (inTheirs) score -= t.caution * blow(other) * std::min(1.0, locked(me) / 20.0);
    score -= 0.5 * locked(me);
    if (inMine) score += 0.5 * blow(me) * std::min(1.0, locked(other) / 20.0);
  }
  if (me.FFallen) score -= 3000;
  const bool magic = me.FWeapon.Category == wcMagic && t.weaponMoves;
  double want = magic ? 160 : me.FSpecial == 2 ? 70 : 110;
  // A shot does little: at the top level a magic weapon stays in for its blade.
  if (t.cunning && magic) want = 110;
  // Neither fighter turns round: one that has been passed strikes at
  // nothing until it is in front again.
  const double ahead = Ahead(s, side_);
  score -= 0.08 * (ahead < 0 ? want - 3 * ahead : std::fabs(ahead - want));
  return score;
}

Plan CpuPlayer::Choose(const BattleState& s, const TickInput& last) {
  const LevelTraits& t = kLevels[level_ - 1];
  // A player running away is chased, whatever the level.
  const double ahead = Ahead(s, side_);
  mustClose_ = mustClose_ || (model_.Retreating() > 0.4 && ahead > LongestReach(s, side_) + 30);
  // Passed and left far behind: it turns the chase round at a run.
  if (ahead < -120) return Plan::DashBack;
  // Far off, the lower levels walk or run in (or cast) rather than leap
  // about where nothing can land.
  far_ = !t.cunning && ahead > LongestReach(s, side_) + 80;
  if (!mustClose_ && rng_.Chance(t.hesitation)) return Plan::Idle;
  if (!mustClose_ && rng_.Chance(t.mistake)) {
    const Plan plans = t.hops ? Plan::Count : Plan::Hop;
    return static_cast<Plan>(rng_.Between(0, static_cast<int>(plans) - 1));
  }
  if (t.horizon == 0) return ChooseByRule(s);
  const TPlayer& self = s.Fighters[side_];
  // Guesses of the other's next move: it keeps holding what it held, it
  // strikes, it strikes low (a shot from a magic weapon), it walks in. A plan
  // is worth the mean of what it gets against them and its worst.
  const int other = 1 - side_;
  const Controls forward = PlanControls(Plan::Forward, 0, other);
  Guess guesses[5] = {{last.player[other]},
                      {PlanControls(Plan::Neutral, 0, other), true},
                      {PlanControls(Plan::Down, 0, other), true},
                      {forward, true}};
  int guessCount = t.guesses;
  if (t.cunning && model_.Habit() != 0) {
    // Its habit comes first: every plan is tried against it.
    for (int g = guessCount; g > 0; --g) guesses[g] = guesses[g - 1];
    guesses[0] = Guess{{}, false, true};
    ++guessCount;
  }
  // Every plan against the first guess; only the best `beam` of them go on
  // against the others, which bounds the decision's cost.
  struct Worth {
    Plan plan;
    double sum, worst;
    int counted;
  };
  Worth worths[static_cast<int>(Plan::Count)];
  int plans = 0;
  for (int p = 0; p < static_cast<int>(Plan::Count); ++p) {
    const Plan plan = static_cast<Plan>(p);
    if (!Allowed(plan, self) || (mustClose_ && !Closes(plan))) continue;
    if (far_ && plan != Plan::Forward && plan != Plan::DashForward && plan != Plan::ApproachAttack &&
        !(plan == Plan::Down && self.FWeapon.Category == wcMagic))
      continue;
    const double v = Score(s, guesses[0], plan);
    worths[plans++] = Worth{plan, v, v, 1};
  }
  if (t.beam > 0 && plans > t.beam) {
    // The best ones, earlier plans first among equals, kept in plan order.
    bool kept[static_cast<int>(Plan::Count)] = {};
    for (int r = 0; r < t.beam; ++r) {
      int top = -1;
      for (int i = 0; i < plans; ++i)
        if (!kept[i] && (top < 0 || worths[i].sum > worths[top].sum)) top = i;
      kept[top] = true;
    }
    int n = 0;
    for (int i = 0; i < plans; ++i)
      if (kept[i]) worths[n++] = worths[i];
    plans = n;
  }
  for (int g = 1; g < guessCount; ++g) {
    // What it held may be one of the guesses already: that one is not
    // stepped twice.
    auto same = [&](int a, int b) {
      return !guesses[a].habit && !guesses[b].habit && guesses[a].controls == guesses[b].controls;
    };
    bool again = false;
    for (int h = 0; h < g && !again; ++h) again = same(h, g);
    if (again) continue;
    for (int i = 0; i < plans; ++i) {
      Worth& w = worths[i];
      const double v = Score(s, guesses[g], w.plan);
      w.sum += v, w.worst = std::min(w.worst, v);
      ++w.counted;
    }
  }
  Plan best = mustClose_ ? Plan::Forward : Plan::Idle;
  double bestScore = -1e18;
  for (int i = 0; i < plans; ++i) {
    const Worth& w = worths[i];
    // A little noise, so that equal plans do not always fall the same way.
    const double score = 0.5 * w.sum / w.counted + 0.5 * w.worst + rng_.Unit() * 0.5;
    if (score > bestScore) bestScore = score, best = w.plan;
  }
  return best;
}

// What the CPU sees is the bout as it was its reaction time ago.
Controls CpuPlayer::Decide(const BattleState& state, const TickInput& last) {
  const long now = seenCount_;
  seen_[now % kMaxReaction] = Seen{state, last, {}};
  ++seenCount_;
  steps_ = 0;
  const LevelTraits& t = kLevels[level_ - 1];
  const int delay = static_cast<int>(std::min<long>(t.reaction, seenCount_) - 1);
  const Seen& seen = seen_[(now - delay) % kMaxReaction];
  model_.See(seen.state);
  // How long it has stood where it stands, outside every reach (its own
  // place it knows now; the other's as it saw it).
  const double x = state.Fighters[side_].X;
  if (std::fabs(x - standX_) >= 20 || InAnyReach(seen.state)) {
    standX_ = x;
    standTicks_ = 0;
  } else {
    ++standTicks_;
  }
  if (planTick_ >= planLength_) {
    mustClose_ = standTicks_ > kStandOff && Ahead(seen.state, side_) > 0;
    plan_ = Plan::Idle;
    if (!seen.state.Fighters[side_].FFallen) {
      if (t.foresees && delay > 0) {
        // The ticks since, played forward with its own controls in them
        // (which it knows) and the other still holding what it held then
        // (a guess): what it chooses now starts from there.
        BattleState ahead = seen.state;
        TickInput in;
        in.player[1 - side_] = seen.last.player[1 - side_];
        bool over = false;
        for (long k = now - delay; k < now && !over; ++k) {
          in.player[side_] = seen_[k % kMaxReaction].mine;
          ++steps_;
          over = Step(ahead, in).boutOver;
        }
        if (!ahead.Fighters[side_].FFallen) plan_ = Choose(ahead, seen.last);
      } else {
        plan_ = Choose(seen.state, seen.last);
      }
    }
    planTick_ = 0;
    planLength_ = PlanLength(plan_);
  }
  const Controls mine = PlanControls(plan_, planTick_++, side_);
  seen_[now % kMaxReaction].mine = mine;
  return mine;
}

}  // namespace varnel
