/*
 * Runs the title's three picture buttons, which exist only between Enter and Leave. Enter makes
 * them, Frame and the mouse handlers use them without a null check, and Leave deletes them, so
 * frames and mouse events must come only in between.
 */
#include "screens/TitleScreen.h"

namespace varnel {

TDXButton *SingleButton = nullptr, *ConfigButton = nullptr, *EndButton = nullptr;

void TitleScreen::Enter() {
  ctx_.host.ShowPanel(true);
  TDXImageList& system = ctx_.pictures.system;
  SingleButton = new TDXButton(system.Find("Single"), &ctx_.draw, 8, 100);
  ConfigButton = new TDXButton(system.Find("Config"), &ctx_.draw, 133, 350);
  EndButton = new TDXButton(system.Find("end"), &ctx_.draw, 0, 450);
}

void TitleScreen::Frame() {
  SingleButton->Draw();
  ConfigButton->Draw();
  EndButton->Draw();
}

void TitleScreen::MouseDown(int x, int y) {
  if (SingleButton->IsHit(x, y)) ctx_.host.TitleClicked(TitleChoice::Single);
  if (ConfigButton->IsHit(x, y)) ctx_.host.TitleClicked(TitleChoice::Config);
  if (EndButton->IsHit(x, y)) ctx_.host.TitleClicked(TitleChoice::End);
}

void TitleScreen::MouseMove(int x, int y) {
  for (TDXButton* b : {SingleButton, ConfigButton, EndButton}) b->PatternIndex = b->IsHit(x, y) ? 1 : 0;
}

void TitleScreen::Leave() {
  ctx_.host.ShowPanel(false);
  // Goes through the addresses of the globals, so that the globals themselves become null and not
  // copies.
  for (TDXButton** b : {&SingleButton, &ConfigButton, &EndButton}) {
    delete *b;
    *b = nullptr;
  }
}

}  // namespace varnel
