/*
 * Sets up and takes down the battle screen around a match. Enter resets the training tools, starts
 * the match and points the globals into its bout; Leave undoes this.
 */
#include "screens/Battle.h"

#include "match/Match.h"
#include "training/TrainingTools.h"
#include "view/BoutView.h"

namespace varnel {

TPlayer* Mine = nullptr;
TPlayer* Enemy = nullptr;
bool BoutOver = false;

void BattleScreen::Enter() {
  leaveAskedFrames_ = 0;
  escapeHeld_ = true;  // an Escape held from before asks nothing
  ctx_.host.StartTune(true);
  ctx_.training.Reset();
  const ScreenPictures& p = ctx_.pictures;
  // Comes before the cursor check, which reads the match's setup.
  ctx_.match.Start(ctx_.host.NextSetup(), ArtOf(p.body, p.effect), ArtOf(p.mirror, p.mirrorEffect),
                   &ctx_.training);
  // A watcher keeps the pointer for the seek bar.
  if (ctx_.platform.video && !ctx_.match.Setup().Watching()) ctx_.platform.video->SetCursorVisible(false);
  Mine = &ctx_.match.Bout.State.Fighters[0];
  Enemy = &ctx_.match.Bout.State.Fighters[1];
  ctx_.host.BoutStarted();
  ctx_.host.PlayCue(Cue::Start);
}

void BattleScreen::Leave() {
  ctx_.host.BoutLeft();
  ctx_.host.StartTune(false);
  Mine = nullptr;
  Enemy = nullptr;
  if (ctx_.platform.video) ctx_.platform.video->SetCursorVisible(true);
  // Enter does not clear this flag itself, so a decided bout's result must not outlive the screen.
  BoutOver = false;
  supervisor_.Reset();
}

}  // namespace varnel
