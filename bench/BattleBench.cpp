// Battle frame costs in a busy bout: player 1 with a magic weapon holds Down
// and Z, so it keeps casting its shot; player 2 with a sword holds its stick
// down and its first button, so both attack all the time. The bout is set up
// again (outside the timing) whenever it reaches a result.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/MainForm.h"
#include "fighters/TMine.h"
#include "game/Battle.h"
#include "input/Ddidex.h"
#include "input/TDXInput.h"
#include "platform/Platform.h"
#include "platform/null/NullPlatform.h"
#include "platform/sdl/SdlFonts.h"
#include "select/WeaponCatalogue.h"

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
    FillWeapon(true, MineWeapon);
    EnemyPlayer.Weapon.Category = wcSword, EnemyPlayer.Weapon.Index = 2;
    FillWeapon(false, EnemyPlayer.Weapon);
    form_->ChengeWindowMode(smLoadout, smBattle);
    form_->DXInput->Refresh();
    form_->PadInput->PollDevice(2);
    Mine->FStates = form_->DXInput->States;
  }

  TForm1& Form() { return *form_; }

 private:
  platform::NullPlatform np_;
  std::unique_ptr<sdl::SdlFonts> sdlFonts_;
  std::unique_ptr<TForm1> form_;
};

// Shots in flight hang directly under the engine, beside the two fighters.
int ShotCount(TSprite& root) {
  return root.Count() - 2;
}

// The move pass alone: every sprite advanced once, then the dead freed.
void BM_BattleLogicFrame(benchmark::State& state) {
  BusyBout bout(false);
  TSpriteEngine& engine = *bout.Form().DXSpriteEngine;
  long sprites = 0, shots = 0, frames = 0;
  for (auto _ : state) {
    engine.MoveAll(1);
    engine.RemoveDead();
    if (BoutOver) {
      state.PauseTiming();
      bout.Enter();
      state.ResumeTiming();
    }
    if ((++frames & 63) == 0) sprites += engine.SpriteCount(), shots += ShotCount(engine);
  }
  // How busy the bout was: sprites in the tree and shots in flight, on average.
  const double samples = static_cast<double>(frames / 64);
  state.counters["sprites"] = samples > 0 ? sprites / samples : 0;
  state.counters["shots"] = samples > 0 ? shots / samples : 0;
}
BENCHMARK(BM_BattleLogicFrame);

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
