// Bout replays on the main form: recording each bout played, watching a
// saved one on the battle screen, and what the frame loop asks of both.
#include <cstdio>
#include <ctime>
#include <iostream>

#include "app/BoutWatch.h"
#include "app/MainForm.h"
#include "app/OnlinePlay.h"
#include "app/ReplayRow.h"
#include "app/ReplayRules.h"
#include "app/TApplication.h"
#include "app/TMenuPanel.h"
#include "game/Battle.h"
#include "platform/TCanvas.h"
#include "select/WeaponCatalogue.h"
#include "text/GameText.h"
#include "view/BoutView.h"

namespace varnel {
namespace {

// The catalogue's record of a weapon: the knife has one row whatever its
// index. Nothing when the pair has no row.
std::optional<TWeapon> CatalogueRecord(const replay::ReplayWeapon& weapon, TDXImageList& pictures) {
  for (const WeaponRow& row : CatalogueRows()) {
    if (row.category != weapon.category || (row.category != wcKnife && row.index != weapon.index)) continue;
    TWeapon record;
    record.Category = weapon.category;
    record.Index = weapon.index;
    record.Name = row.name;
    record.Power = row.power;
    record.Size = row.size;
    record.Picture = pictures.Items(row.picture);
    return record;
  }
  return std::nullopt;
}

// The list's rows.
constexpr size_t kListed = replay::ReplayStore::kKeep;

std::string WeaponLabel(const replay::ReplayWeapon& w) {
  if (w.category == wcKnife) return Text(TextKey::ReplayKnife);
  return TextWith(w.category == wcMagic ? TextKey::ReplayMagic : TextKey::ReplaySword,
                  {std::to_string(w.index + 1)});
}

}  // namespace

// One row of the replays page: when (local time), how, which weapons, who won.
std::string ReplayRowText(const replay::ReplayEntry& entry) {
  if (!entry.header) return TextWith(TextKey::ReplayRowUnreadable, {entry.path.filename().string()});
  const replay::ReplayHeader& h = *entry.header;
  std::time_t when = static_cast<std::time_t>(h.date);
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%m/%d %H:%M", &local);
  static constexpr TextKey kModes[] = {TextKey::ReplayModeTraining, TextKey::ReplayModeVersus,
                                       TextKey::ReplayModeCpu, TextKey::ReplayModeOnline};
  static constexpr TextKey kOutcomes[] = {TextKey::ReplayStopped, TextKey::ReplayPlayer1Won,
                                          TextKey::ReplayPlayer2Won, TextKey::ReplayDraw};
  const int mode = static_cast<int>(h.mode);
  return TextWith(TextKey::ReplayRow,
                  {date, mode >= 1 && mode <= 4 ? Text(kModes[mode - 1]) : "", WeaponLabel(h.side[0].weapon),
                   WeaponLabel(h.side[1].weapon), Text(kOutcomes[static_cast<int>(h.outcome)])});
}

void TForm1::ReplaysButtonClick() {
  PlayCue(0);
  for (int i = 0; i < MenuMode->PageCount(); ++i)
    if (MenuMode->Pages(i) == MenuMode->Replays) MenuMode->SetActivePageIndex(i);
}

// The headers are read off the frame loop from start-up on, so the page
// shows at once.
void TForm1::WarmReplayList() {
  replayListing_.Warm(ReplayFolder(), kListed);
}

void TForm1::ReplaysShow() {
  replayEntries_ = replayListing_.List(ReplayFolder(), kListed);
  std::vector<std::string> rows;
  for (const replay::ReplayEntry& entry : replayEntries_) rows.push_back(ReplayRowText(entry));
  MenuMode->ReplayList->SetItems(std::move(rows));
  if (MenuMode->ReplayList->ItemIndex() < 0 && !replayEntries_.empty()) MenuMode->ReplayList->SetItemIndex(0);
  MenuMode->ReplayStatus->Caption = replayEntries_.empty() ? Text(TextKey::ReplaysNone) : "";
}

void TForm1::WatchButtonClick() {
  int index = MenuMode->ReplayList->ItemIndex();
  if (index < 0 || index >= static_cast<int>(replayEntries_.size())) return;
  std::string error;
  const std::string path = replayEntries_[index].path.string();
  PlayCue(0);
  if (!StartWatching(path, &error)) {
    std::fprintf(stderr, "varnel: %s\n", error.c_str());
    MenuMode->ReplayStatus->Caption = Text(TextKey::ReplaysCannotWatch);
  }
}

void TForm1::DeleteButtonClick() {
  int index = MenuMode->ReplayList->ItemIndex();
  if (index < 0 || index >= static_cast<int>(replayEntries_.size())) return;
  std::string error;
  PlayCue(0);
  bool removed = ReplayFolder().Remove(replayEntries_[index].path, &error);
  ReplaysShow();
  if (!removed) {
    std::fprintf(stderr, "varnel: %s\n", error.c_str());
    MenuMode->ReplayStatus->Caption = Text(TextKey::ReplaysCannotDelete);
  }
}

replay::ReplayStore TForm1::ReplayFolder() const {
  if (!Platform.replayFolder.empty()) return replay::ReplayStore(Platform.replayFolder);
  return replay::ReplayStore(replay::ReplayStore::DefaultFolder());
}

uint64_t TForm1::RulesHash() {
  if (!rulesHash_)
    rulesHash_ = RulesFingerprint(ArtOf(BodyList, EffectList), ArtOf(MirrorList, MirrorEffect));
  return *rulesHash_;
}

void TForm1::BoutStarted() {
  replay::ReplayHeader header;
  header.rulesHash = RulesHash();
  header.mode = PlayMode == pmTraining ? replay::ReplayMode::kTraining : replay::ReplayMode::kVersus;
  header.date = static_cast<int64_t>(std::time(nullptr));
  header.side[0].name = PlayerName;
  for (int p = 0; p < 2; ++p) {
    replay::ReplaySide& side = header.side[p];
    side.weapon = {Bout.Records[p].Category, Bout.Records[p].Index};
    // The CPU's controls are saved like a player's; its level and seed say
    // who it was.
    if (Cpu[p]) {
      // A bout from the menu's CPU button has its level and seed from there.
      const bool fromMenu = p == 1 && CpuBout && PlayMode == pmVersus;
      side.kind = replay::PlayerKind::kCpu;
      side.cpuLevel = static_cast<uint8_t>(fromMenu ? MenuCpuLevel : CpuLevel[p]);
      side.cpuSeed = fromMenu ? MenuCpuSeed : CpuSeed[p];
      side.name = "CPU";
      // Training against a CPU stays training: the mode is the screen's.
      if (PlayMode == pmVersus) header.mode = replay::ReplayMode::kCpu;
    }
  }
  if (Online && Online->Active()) Online->DescribeSides(header);
  Recording.Start(header, Bout.State);
}

void TForm1::BoutLeft() {
  Recording.End(ReplayFolder(), std::cerr);
  Watch.reset();
}

StepEvents TForm1::BoutTick(const TickInput& input) {
  if (Watch) {
    StepEvents events = Watch->Frame(Platform.keyboard, Bout.State);
    BoutOver = events.boutOver;
    return events;
  }
  StepEvents events = Bout.Step(input);
  Recording.Step(input, Bout.State);
  return events;
}

bool TForm1::StartWatching(const std::string& path, std::string* error) {
  std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(path, error);
  if (!replay) return false;
  std::optional<TWeapon> records[2];
  for (int p = 0; p < 2; ++p) {
    const replay::ReplayWeapon& w = replay->header.side[p].weapon;
    records[p] = CatalogueRecord(w, WeaponList);
    if (!records[p]) {
      *error = path + ": player " + std::to_string(p + 1) + "'s weapon (category " +
               std::to_string(w.category) + ", index " + std::to_string(w.index) +
               ") is not in this game's catalogue";
      return false;
    }
  }
  PlayMode = replay->header.mode == replay::ReplayMode::kTraining ? pmTraining : pmVersus;
  MineWeapon = *records[0];
  EnemyPlayer.Weapon = *records[1];
  ChengeWindowMode(ScreenMode, smBattle);
  // A watched bout is not saved again.
  Recording.Cancel();
  // The bout as this game makes it from the replay's weapons is its start.
  Watch = std::make_unique<BoutWatch>(std::move(*replay), Bout.State, RulesHash());
  return true;
}

bool TForm1::WatchStops(bool headless) {
  if (!Watch) return false;
  if (std::optional<std::string> report = Watch->TakeDifferenceReport()) {
    std::fprintf(stderr, "varnel: %s\n", report->c_str());
    if (headless) {
      Application.Terminate(6);
      return true;
    }
  }
  // Headless, the watcher ends with the replay; in a window it stays there.
  if (headless && Watch->Finished()) {
    Close();
    return true;
  }
  return false;
}

void TForm1::DrawWatchStatus() {
  if (!Watch || ScreenMode != smBattle) return;
  TCanvas& c = DXDraw->Canvas();
  c.Brush.Style = TCanvas::TBrushStyle::bsClear;
  c.Font.Color = Color{255, 255, 255};
  c.Font.Size = 12;
  c.Font.Name = "ＭＳ Ｐゴシック";
  c.TextOut(8, 446, Text(TextKey::WatchKeys));
  const std::string status = Watch->StatusLine();
  // A difference makes the line long: smaller, it still fits the screen.
  while (c.Font.Size > 9 && 8 + c.TextWidth(status) > 632) c.Font.Size = c.Font.Size - 1;
  c.TextOut(8, 462, status);
  // The training tools' keys at the right, where the status leaves room.
  const std::string tools = Text(TextKey::WatchTools);
  const int toolsX = 632 - c.TextWidth(tools);
  if (8 + c.TextWidth(status) + 16 <= toolsX) c.TextOut(toolsX, 462, tools);
  c.Release();
}

}  // namespace varnel
