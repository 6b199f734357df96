/*
 * Sets up the form's bout and points Mine and Enemy into its state. The CPU players are built once
 * the bout has started, and a versus bout from the menu then replaces player 2's. Both pointers
 * stay set until ForgetFighters clears them.
 */
#include "game/Battle.h"

#include <cstdio>

#include "app/MainForm.h"
#include "cpu/CpuPlayer.h"
#include "cpu/Rng.h"
#include "view/BoutView.h"

namespace varnel {

TPlayer* Mine = nullptr;
TPlayer* Enemy = nullptr;

void SpawnFighters() {
  const TWeapon& enemyWeapon = PlayMode == pmTraining ? MineWeapon : EnemyPlayer.Weapon;
  Form1->Bout.Start(MineWeapon, enemyWeapon, ArtOf(Form1->BodyList, Form1->EffectList),
                    ArtOf(Form1->MirrorList, Form1->MirrorEffect), Form1->ChosenMatchRules());
  // Level 0 leaves the slot null, which also drops a CPU from an earlier bout, and StepBout then
  // keeps the player's own controls.
  for (int p = 0; p < 2; ++p)
    Form1->Cpu[p] = Form1->CpuLevel[p] > 0
                        ? std::make_unique<CpuPlayer>(p, Form1->CpuLevel[p], Form1->CpuSeed[p])
                        : nullptr;
  if (Form1->CpuBout && PlayMode == pmVersus) {
    // A bout from the menu gets a fresh seed; logged, so it can be repeated.
    Form1->MenuCpuSeed = Form1->CpuSeedOverride ? *Form1->CpuSeedOverride : ClockSeed();
    Form1->Cpu[1] = std::make_unique<CpuPlayer>(1, Form1->MenuCpuLevel, Form1->MenuCpuSeed);
    std::fprintf(stderr, "varnel: CPU bout: player 2 at level %d, seed %llu (--cpu-seed %llu repeats it)\n",
                 Form1->MenuCpuLevel, static_cast<unsigned long long>(Form1->MenuCpuSeed),
                 static_cast<unsigned long long>(Form1->MenuCpuSeed));
  }
  Form1->Training.Reset();
  Mine = &Form1->Bout.State.Fighters[0];
  Enemy = &Form1->Bout.State.Fighters[1];
}

void ForgetFighters() {
  Mine = nullptr;
  Enemy = nullptr;
}

}  // namespace varnel
