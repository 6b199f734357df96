// Bout replays on the main form: recording each bout played, watching a
// saved one on the battle screen, and what the frame loop asks of both.
#include <cstdio>
#include <ctime>
#include <iostream>

#include "match/BoutWatch.h"
#include "app/MainForm.h"
#include "app/OnlinePlay.h"
#include "app/ReplayRow.h"
#include "match/ReplayRules.h"
#include "match/RulesHash.h"
#include "app/TApplication.h"
#include "app/TMenuPanel.h"
#include "screens/Battle.h"
#include "platform/TCanvas.h"
#include "screens/WeaponCatalogue.h"
#include "text/GameText.h"
#include "view/BoutView.h"

namespace varnel {
namespace {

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

void TForm1::ReplaysShow() {
  replayEntries_ = ReplayFolder().List(kListed);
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

uint64_t TForm1::RulesHash() const {
  return varnel::RulesHash(ArtOf(BodyList, EffectList), ArtOf(MirrorList, MirrorEffect));
}

MatchMode TForm1::NextMode() const {
  if (watchNext_ || Watch) return MatchMode::Watch;
  if (Online && Online->Active()) return Online->IsHost() ? MatchMode::OnlineHost : MatchMode::OnlineGuest;
  if (PlayMode == pmTraining) return MatchMode::Training;
  return CpuBout ? MatchMode::VsCpu : MatchMode::Versus;
}

MatchSetup TForm1::NextSetup() {
  MatchSetup setup;
  setup.mode = NextMode();
  setup.slot[0].record = MineWeapon;
  // Training: the dummy carries player 1's weapon.
  setup.slot[1].record = setup.Training() ? MineWeapon : EnemyPlayer.Weapon;
  for (int p = 0; p < 2; ++p) {
    if (CommandLineCpu[p].level <= 0) continue;
    // Online the CPU plays this machine's own side only.
    if (setup.Online() && p != setup.OwnSide()) {
      std::fprintf(stderr, "varnel: online: player %d is the other machine's; --cpu %d is not used\n", p + 1,
                   p + 1);
      continue;
    }
    setup.slot[p].cpuLevel = CommandLineCpu[p].level;
    setup.slot[p].cpuSeed = CommandLineCpu[p].seed.value_or(1);
  }
  if (setup.mode == MatchMode::VsCpu) {
    // A bout from the menu gets a fresh seed; logged, so it can be repeated.
    const uint64_t seed = SeedOrClock(CpuSeedOverride);
    setup.slot[1].cpuLevel = MenuCpuLevel;
    setup.slot[1].cpuSeed = seed;
    std::fprintf(stderr, "varnel: CPU bout: player 2 at level %d, seed %llu (--cpu-seed %llu repeats it)\n",
                 MenuCpuLevel, static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  }
  return setup;
}

void TForm1::BoutStarted() {
  replay::ReplayHeader header =
      Game.Header(RulesHash(), PlayerName, Game.Setup().Online() ? Online->OtherName() : std::string());
  header.date = static_cast<int64_t>(std::time(nullptr));
  Recording.Start(header, Bout.State);
  if (Game.Setup().Online()) Game.SetDriver(Online.get());
}

void TForm1::BoutLeft() {
  Recording.End(ReplayFolder(), std::cerr);
  Game.Leave();
  Watch.reset();
}

bool TForm1::StartWatching(const std::string& path, std::string* error) {
  std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(path, error);
  if (!replay) return false;
  std::optional<TWeapon> records[2];
  for (int p = 0; p < 2; ++p) {
    const replay::ReplayWeapon& w = replay->header.side[p].weapon;
    records[p] = CatalogueRecord(w.category, w.index, &WeaponList);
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
  watchNext_ = true;
  ChengeWindowMode(ScreenMode, smBattle);
  watchNext_ = false;
  // A watched bout is not saved again.
  Recording.Cancel();
  // The bout as this game makes it from the replay's weapons is its start.
  Watch = std::make_unique<BoutWatch>(std::move(*replay), Bout.State, RulesHash(), Platform.keyboard);
  Game.SetDriver(Watch.get());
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

}  // namespace varnel
