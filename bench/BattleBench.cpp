// Battle frame costs in a busy bout: player 1 with a magic weapon holds Down
// and Z, so it keeps casting its shot; player 2 with a sword holds its stick
// down and its first button, so both attack all the time. The bout is set up
// again (outside the timing) whenever it reaches a result.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/MainForm.h"
#include "battle/Battle.h"
#include "cpu/CpuPlayer.h"
#include "input/Ddidex.h"
#include "input/TDXInput.h"
#include "platform/Platform.h"
#include "platform/null/NullPlatform.h"
#include "platform/sdl/SdlFonts.h"
#include "rollback/BattleGame.h"
#include "rollback/RollbackSession.h"
#include "screens/Battle.h"
#include "screens/WeaponCatalogue.h"
#include "view/BoutView.h"

namespace varnel {
namespace {

class BusyBout {
 public:
  // Real fonts when asked, so the status text costs what it costs in the game.
  explicit BusyBout(bool realFonts) {
    if (realFonts) sdlFonts_ = std::make_unique<sdl::SdlFonts>();
    if (sdlFonts_) np_.p.fonts = sdlFonts_.get();
    dinput::Guid g = np_.pad.AddPad("Bench pad");
    np_.pad.PadState(g).axes[1] = 32767;
    np_.pad.PadState(g).buttons[0] = dinput::kButtonDown;
    np_.p.keyboard.Set(0xD0, 0x28, true);  // Down
    np_.p.keyboard.Set(0x2C, 0x5A, true);  // Z
    form_ = std::make_unique<TForm1>(np_.p);
    form_->DXDraw->Initialize();
    Enter();
  }

  // A new bout: magic weapon against a sword, in two-player mode.
  void Enter() {
    if (form_->ScreenMode == smBattle) form_->ChengeWindowMode(smBattle, smTitle);
    form_->ChengeWindowMode(smTitle, smLoadout);
    PlayMode = pmVersus;
    MineWeapon.Category = wcMagic, MineWeapon.Index = 1;
    FillWeapon(true, MineWeapon, &form_->WeaponList);
    EnemyPlayer.Weapon.Category = wcSword, EnemyPlayer.Weapon.Index = 2;
    FillWeapon(false, EnemyPlayer.Weapon, &form_->WeaponList);
    form_->ChengeWindowMode(smLoadout, smBattle);
  }

  TForm1& Form() { return *form_; }

 private:
  platform::NullPlatform np_;
  std::unique_ptr<sdl::SdlFonts> sdlFonts_;
  std::unique_ptr<TForm1> form_;
};

// The core alone: the same busy bout as a state, with both players holding
// down and attack (player 1 casts whenever it may). Run for a while first so
// that a shot is in flight and both slashes are out.
struct BusyState {
  BattleState start;
  TickInput input;
  BusyState() {
    BusyBout bout(false);
    input.player[0].bits = Controls::kDown | Controls::kAttack;
    input.player[1].bits = Controls::kDown | Controls::kAttack;
    start = bout.Form().Bout.State;
    for (int i = 0; i < 60; ++i) Step(start, input);
  }
};

// One step of the bout.
void BM_BattleStep(benchmark::State& state) {
  BusyState busy;
  BattleState s = busy.start;
  long shots = 0, steps = 0;
  for (auto _ : state) {
    const StepEvents e = Step(s, busy.input);
    if (e.boutOver) s = busy.start;
    if ((++steps & 63) == 0) shots += s.ShotCount;
  }
  state.counters["shots"] = steps >= 64 ? static_cast<double>(shots) / (steps / 64) : 0;
}
BENCHMARK(BM_BattleStep);

// Saving the state and restoring it: two plain copies.
void BM_BattleSaveRestore(benchmark::State& state) {
  BusyState busy;
  BattleState live = busy.start, saved;
  for (auto _ : state) {
    saved = live;
    benchmark::DoNotOptimize(saved);
    live = saved;
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = sizeof(BattleState);
}
BENCHMARK(BM_BattleSaveRestore);

void BM_BattleHash(benchmark::State& state) {
  BusyState busy;
  for (auto _ : state) benchmark::DoNotOptimize(Hash(busy.start));
}
BENCHMARK(BM_BattleHash);

// The worst rollback of the online game: restore the state of 8 ticks ago,
// then 8 times step and save.
void BM_BattleRollback8(benchmark::State& state) {
  BusyState busy;
  BattleState ring[9];
  ring[0] = busy.start;
  for (int i = 1; i <= 8; ++i) (ring[i] = ring[i - 1]), Step(ring[i], busy.input);
  BattleState s;
  for (auto _ : state) {
    s = ring[0];
    for (int i = 1; i <= 8; ++i) {
      Step(s, busy.input);
      ring[i] = s;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BattleRollback8);

// The same worst case as the online session runs it: 8 ticks predicted, then
// the other's real input differs from the first of them, so the frame
// restores that tick, runs the 8 again with their saves and cue checks, hands
// out the 8 newly confirmed ticks with their hashes, and runs the new tick.
void BM_SessionWorstRollbackFrame(benchmark::State& state) {
  using Session = rollback::RollbackSession<rollback::BattleGame>;
  BusyState busy;
  Controls real{Controls::kLeft | Controls::kAttack};
  std::vector<Controls> others(8, real);
  Session primed(busy.start, {0, 0});
  for (int i = 0; i < 8; ++i) primed.AdvanceFrame(busy.input.player[0]);
  int depth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<Session>(primed);
    session->AddRemoteInputs(0, others);
    state.ResumeTiming();
    depth = session->AdvanceFrame(busy.input.player[0]).rollback;
    benchmark::ClobberMemory();
  }
  state.counters["depth"] = depth;
}
BENCHMARK(BM_SessionWorstRollbackFrame);

// A million headless steps without drawing, as one run.
void BM_BattleMillionSteps(benchmark::State& state) {
  BusyState busy;
  for (auto _ : state) {
    BattleState s = busy.start;
    for (int i = 0; i < 1'000'000; ++i)
      if (Step(s, busy.input).boutOver) s = busy.start;
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_BattleMillionSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The CPU's dearest moment: a level-5 choice of plan, looking ahead with
// every plan against every guess, in the busy bout (a first decision always
// chooses).
void BM_CpuPlanChoice(benchmark::State& state) {
  BusyState busy;
  TickInput last;
  last.player[0].bits = Controls::kRight;  // held: the same as the guess that it walks in
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto cpu = std::make_unique<CpuPlayer>(1, 5, 1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(cpu->Decide(busy.start, last));
    steps = cpu->LastSteps();
  }
  state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_CpuPlanChoice)->Unit(benchmark::kMicrosecond);

// Plays the CPU (level 5, player 2) for 20 seconds against player 1 holding
// `held`, with the weapons of the two catalogue rows, each bout begun by
// `place`; then times again and again, from a copy of the CPU as it was just
// before it, the decision that took the most bout steps.
void TimeWorstDecision(benchmark::State& state, std::pair<uint8_t, int> p1, std::pair<uint8_t, int> p2,
                       uint16_t held, void (*place)(BattleState&)) {
  BusyBout bout(false);
  BattleDef def;
  for (const WeaponRow& row : CatalogueRows()) {
    const FighterDef f{row.index, row.category, row.power, row.size, row.special};
    if (row.category == p1.first && row.index == p1.second) def.fighters[0] = f;
    if (row.category == p2.first && row.index == p2.second) def.fighters[1] = f;
  }
  def.art[0] = ArtOf(bout.Form().BodyList, bout.Form().EffectList);
  def.art[1] = ArtOf(bout.Form().MirrorList, bout.Form().MirrorEffect);
  auto fresh = [&] {
    BattleState s = NewBout(def);
    place(s);
    return s;
  };
  BattleState s = fresh();
  CpuPlayer cpu(1, 5, 1);
  std::unique_ptr<CpuPlayer> worstCpu;
  BattleState worstState;
  TickInput last, worstLast;
  long worstSteps = 0;
  for (int tick = 0; tick < 20 * 60; ++tick) {
    TickInput in;
    in.player[0].bits = held;
    const CpuPlayer before = cpu;
    in.player[1] = cpu.Decide(s, last);
    if (cpu.LastSteps() > worstSteps) {
      worstSteps = cpu.LastSteps();
      worstCpu = std::make_unique<CpuPlayer>(before);
      worstState = s, worstLast = last;
    }
    last = in;
    if (Step(s, in).boutOver) s = fresh();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = std::make_unique<CpuPlayer>(*worstCpu);
    state.ResumeTiming();
    benchmark::DoNotOptimize(copy->Decide(worstState, worstLast));
  }
  state.counters["steps"] = static_cast<double>(worstSteps);
}

// The dearest level-5 decision found: player 2 under the CPU with the
// second-jump sword (every plan allowed), player 1 casting and striking
// low without pause (all plans against all guesses, the ticks it has not
// seen played forward).
void BM_CpuWorstChoice(benchmark::State& state) {
  TimeWorstDecision(state, {wcMagic, 1}, {wcSword, 3}, Controls::kDown | Controls::kAttack,
                    [](BattleState&) {});
}
BENCHMARK(BM_CpuWorstChoice)->Unit(benchmark::kMicrosecond);

// The dearest kind of level-5 decision there is: close in, where it looks
// furthest, against a player with a habit (one more guess, the habit played
// out): player 1 holds the up attack from 120 px.
void BM_CpuWorstHabitChoice(benchmark::State& state) {
  TimeWorstDecision(state, {wcSword, 0}, {wcSword, 3}, Controls::kUp | Controls::kAttack,
                    [](BattleState& s) { s.Fighters[0].X = s.Fighters[1].X - 120; });
}
BENCHMARK(BM_CpuWorstHabitChoice)->Unit(benchmark::kMicrosecond);

// One whole frame of the battle screen as the frame handler runs it: input,
// logic, background, sprites, status text in the game's font, the flip.
// With argument 1 the back surface forgets its last frame first, so all of
// it is drawn again (the figure with a target); with 0 only what differs from
// the last frame is, as in the game.
void BM_BattleWholeFrame(benchmark::State& state) {
  BusyBout bout(true);
  const bool whole = state.range(0) != 0;
  for (auto _ : state) {
    if (whole) bout.Form().DXDraw->BackSurface().WritableRow(0);
    bout.Form().DXTimerTimer(0);
    if (BoutOver) {
      state.PauseTiming();
      bout.Enter();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BattleWholeFrame)->ArgName("whole")->Arg(1)->Arg(0);

}  // namespace
}  // namespace varnel
