// PLACEHOLDER until the menu panel work lands: the title's image-button
// actions and the menu panel's handlers.
#include "app/MainForm.h"
#include "app/TMenuPanel.h"

namespace varnel {

void TForm1::CreateMenuPanel() { MenuMode = std::make_unique<TMenuPanel>(); }
void TForm1::ShowMenuPanel(bool /*visible*/) {}
bool TForm1::ControlsHandleEvent(const platform::PlatformEvent& /*event*/) { return false; }
void TForm1::DrawControls(Surface& /*frame*/) {}

void TForm1::SingleButtonClick() { PlayCue(0); }
void TForm1::ConfigButtonClick() { PlayCue(0); }
void TForm1::EndButtonClick() { Close(); }
void TForm1::StoryButtonClick() {
  PlayMode = pmVersus;
  PlayCue(0);
  ChengeWindowMode(ScreenMode, smLoadout);
}
void TForm1::TreButtonClick() {
  PlayMode = pmTraining;
  PlayCue(0);
  ChengeWindowMode(ScreenMode, smLoadout);
}
void TForm1::ConfigShow() {}
void TForm1::SaveButtonClick() {}
void TForm1::WindFull(bool /*full*/) {}

}  // namespace varnel
