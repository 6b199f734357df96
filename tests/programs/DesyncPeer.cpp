// The game with its online bout stepped by rules that leave the game's at
// one bout tick: VARNEL_TEST_DESYNC_AT=N takes one hit point from player 1
// after the step to tick N, every time that tick is stepped. It stands for a
// build whose rules differ, so the desync tests see a side that left the
// rules found out, its files written and its replay stop at the first mark
// after the fault. A test program only; the game reads no such variable.
#include <cstdlib>

#include "app/OnlineRules.h"

#define main VarnelMain
#include "../../src/main.cpp"
#undef main

namespace {

uint32_t gFaultTick = 0;

varnel::rollback::StepReport FaultyStep(varnel::BattleState& state, const varnel::TickInput& input) {
  varnel::rollback::StepReport report = varnel::rollback::BattleGame::Step(state, input);
  if (state.Tick == gFaultTick) state.Fighters[0].FHitPoints -= 1;
  return report;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* at = std::getenv("VARNEL_TEST_DESYNC_AT")) {
    gFaultTick = static_cast<uint32_t>(std::atoi(at));
    varnel::OnlineRules::step = &FaultyStep;
  }
  return VarnelMain(argc, argv);
}
