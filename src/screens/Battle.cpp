#include "game/Battle.h"

#include "app/MainForm.h"
#include "view/BoutView.h"

namespace varnel {

TPlayer* Mine = nullptr;
TPlayer* Enemy = nullptr;

void SpawnFighters() {
  Form1->Training.Reset();
  Form1->Game.Start(Form1->NextSetup(), ArtOf(Form1->BodyList, Form1->EffectList),
                    ArtOf(Form1->MirrorList, Form1->MirrorEffect), &Form1->Training);
  Mine = &Form1->Bout.State.Fighters[0];
  Enemy = &Form1->Bout.State.Fighters[1];
}

void ForgetFighters() {
  Mine = nullptr;
  Enemy = nullptr;
}

}  // namespace varnel
