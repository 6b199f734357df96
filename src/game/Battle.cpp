#include "game/Battle.h"

#include "app/MainForm.h"
#include "cpu/CpuPlayer.h"
#include "view/BoutView.h"

namespace varnel {

TPlayer* Mine = nullptr;
TPlayer* Enemy = nullptr;

void SpawnFighters() {
  const TWeapon& enemyWeapon = PlayMode == pmTraining ? MineWeapon : EnemyPlayer.Weapon;
  Form1->Bout.Start(MineWeapon, enemyWeapon, ArtOf(Form1->BodyList, Form1->EffectList),
                    ArtOf(Form1->MirrorList, Form1->MirrorEffect));
  for (int p = 0; p < 2; ++p)
    Form1->Cpu[p] = Form1->CpuLevel[p] > 0 ? std::make_unique<CpuPlayer>(p, Form1->CpuLevel[p], Form1->CpuSeed[p])
                                           : nullptr;
  Mine = &Form1->Bout.State.Fighters[0];
  Enemy = &Form1->Bout.State.Fighters[1];
}

void ForgetFighters() {
  Mine = nullptr;
  Enemy = nullptr;
}

}  // namespace varnel
