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
#include "platform/widgets/Utf8.h"
#include "text/GameText.h"
#include "view/BoutView.h"

namespace varnel {
namespace {

// The list's rows.
constexpr size_t kListed = replay::ReplayStore::kKeep;

// Names of up to this many characters show whole; longer ones are cut
// with an ellipsis so the row keeps its length and winner in sight.
constexpr size_t kRowNameChars = 10;

// Who played a side: the CPU by its level, a player by the name kept (cut
// to fit), else by its number.
std::string PlayerLabel(const replay::ReplaySide& side, int player) {
  if (side.kind == replay::PlayerKind::kCpu)
    return TextWith(TextKey::ReplayCpuPlayer, {std::to_string(side.cpuLevel)});
  if (side.name.empty()) return TextWith(TextKey::ReplayNumberedPlayer, {std::to_string(player + 1)});
  size_t cut = 0, chars = 0;
  for (size_t at = 0; at < side.name.size(); at = widgets::NextCodePoint(side.name, at), ++chars)
    if (chars == kRowNameChars - 1) cut = at;
  if (chars <= kRowNameChars) return side.name;
  return side.name.substr(0, cut) + "…";
}

// m:ss of the bout's steps at 60 a second.
std::string BoutLength(uint32_t ticks) {
  const uint32_t seconds = ticks / 60;
  char text[16];
  std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

// One row of the replays page: when (local time), how, which weapons, who won.
std::string ReplayRowText(const replay::ReplayEntry& entry) {
  if (!entry.header) return TextWith(TextKey::ReplayRowUnreadable, {entry.path.filename().string()});
  const std::string mark = replay::ReplayStore::IsKept(entry.path) ? Text(TextKey::ReplayKeptMark) : "";
  const replay::ReplayHeader& h = *entry.header;
  std::time_t when = static_cast<std::time_t>(h.date);
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%m/%d %H:%M", &local);
  static constexpr TextKey kModes[] = {TextKey::ReplayModeTraining, TextKey::ReplayModeVersus,
                                       TextKey::ReplayModeCpu, TextKey::ReplayModeOnline};
  const int mode = static_cast<int>(h.mode);
  const std::string who[2] = {PlayerLabel(h.side[0], 0), PlayerLabel(h.side[1], 1)};
  std::string outcome;
  switch (h.outcome) {
    case replay::ReplayOutcome::kPlayer1:
      outcome = TextWith(TextKey::ReplayWon, {who[0]});
      break;
    case replay::ReplayOutcome::kPlayer2:
      outcome = TextWith(TextKey::ReplayWon, {who[1]});
      break;
    case replay::ReplayOutcome::kBothFell:
      outcome = Text(TextKey::ReplayDraw);
      break;
    default:
      outcome = Text(TextKey::ReplayStopped);
      break;
  }
  const std::string modeText = mode >= 1 && mode <= 4 ? Text(kModes[mode - 1]) : "";
  // Training has one player; the dummy is no one's.
  if (h.mode == replay::ReplayMode::kTraining)
    return mark +
           TextWith(TextKey::ReplayRowTraining, {date, modeText, who[0], BoutLength(entry.ticks), outcome});
  return mark +
         TextWith(TextKey::ReplayRow, {date, modeText, who[0], who[1], BoutLength(entry.ticks), outcome});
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
  ForgetDeleteAsked();
  replayEntries_ = replayListing_.List(ReplayFolder(), kListed);
  std::vector<std::string> rows;
  for (const replay::ReplayEntry& entry : replayEntries_) rows.push_back(ReplayRowText(entry));
  MenuMode->ReplayList->SetItems(std::move(rows));
  if (MenuMode->ReplayList->ItemIndex() < 0 && !replayEntries_.empty()) MenuMode->ReplayList->SetItemIndex(0);
  MenuMode->ReplayStatus->Caption = replayEntries_.empty() ? Text(TextKey::ReplaysNone) : "";
  ShowKeepCaption();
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

// A file deleted is gone for good: the first press names it and asks, the
// second (with the same row still selected) deletes.
void TForm1::DeleteButtonClick() {
  int index = MenuMode->ReplayList->ItemIndex();
  if (index < 0 || index >= static_cast<int>(replayEntries_.size())) return;
  std::string error;
  PlayCue(0);
  if (deleteAsked_ != replayEntries_[index].path) {
    deleteAsked_ = replayEntries_[index].path;
    MenuMode->DeleteButton->Caption = Text(TextKey::ReplaysDeleteSure);
    MenuMode->ReplayStatus->Caption =
        TextWith(TextKey::ReplaysDeleteAsk, {ReplayRowText(replayEntries_[index])});
    return;
  }
  bool removed = ReplayFolder().Remove(replayEntries_[index].path, &error);
  ReplaysShow();
  if (!removed) {
    std::fprintf(stderr, "varnel: %s\n", error.c_str());
    MenuMode->ReplayStatus->Caption = Text(TextKey::ReplaysCannotDelete);
  }
}

void TForm1::KeepButtonClick() {
  const int index = MenuMode->ReplayList->ItemIndex();
  if (index < 0 || index >= static_cast<int>(replayEntries_.size())) return;
  PlayCue(0);
  const std::filesystem::path path = replayEntries_[index].path;
  std::string error;
  std::optional<std::filesystem::path> now =
      ReplayFolder().Keep(path, !replay::ReplayStore::IsKept(path), &error);
  ReplaysShow();
  if (!now) {
    std::fprintf(stderr, "varnel: %s\n", error.c_str());
    MenuMode->ReplayStatus->Caption = Text(TextKey::ReplaysCannotKeep);
    return;
  }
  // The same bout stays selected under its new name.
  for (size_t i = 0; i < replayEntries_.size(); ++i)
    if (replayEntries_[i].path == *now) MenuMode->ReplayList->SetItemIndex(static_cast<int>(i));
  ShowKeepCaption();
}

void TForm1::ShowKeepCaption() {
  const int index = MenuMode->ReplayList->ItemIndex();
  const bool kept = index >= 0 && index < static_cast<int>(replayEntries_.size()) &&
                    replay::ReplayStore::IsKept(replayEntries_[index].path);
  MenuMode->KeepButton->Caption = Text(kept ? TextKey::ReplaysUnkeep : TextKey::ReplaysKeep);
}

void TForm1::ForgetDeleteAsked() {
  if (!deleteAsked_) return;
  deleteAsked_.reset();
  MenuMode->DeleteButton->Caption = Text(TextKey::ReplaysDelete);
  MenuMode->ReplayStatus->Caption = "";
}

replay::ReplayStore TForm1::ReplayFolder() const {
  if (!Platform.replayFolder.empty()) return replay::ReplayStore(Platform.replayFolder);
  return replay::ReplayStore(replay::ReplayStore::DefaultFolder());
}

uint64_t TForm1::RulesHash() const {
  return varnel::RulesHash(ArtOf(BodyList, EffectList), ArtOf(MirrorList, MirrorEffect));
}

MatchMode TForm1::NextMode() const {
  const OnlineView* online = OnlineSide();
  return ModeOf(watchNext_ || Watch, online ? std::optional<bool>(Online->IsHost()) : std::nullopt,
                PlayMode == pmTraining, CpuBout);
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
  setup.rules = NextRules();
  return setup;
}

MatchRules TForm1::NextRules() const {
  if (watchRules_) return *watchRules_;
  const MatchMode mode = NextMode();
  if (mode != MatchMode::Versus && mode != MatchMode::VsCpu) return MatchRules{};
  const std::string& rounds = Preferences.Text("match.rounds");
  if (rounds == "single") return MatchRules{};
  return MatchRules{static_cast<uint8_t>(rounds == "5" ? 3 : 2),
                    static_cast<uint8_t>(Preferences.Text("match.timer") == "60" ? 60 : 99)};
}

// single → 3 rounds 99 s → 3 rounds 60 s → 5 rounds 99 s → 5 rounds 60 s.
void TForm1::StepRules() {
  static const std::pair<const char*, const char*> kOrder[] = {
      {"single", "99"}, {"3", "99"}, {"3", "60"}, {"5", "99"}, {"5", "60"}};
  const std::string& rounds = Preferences.Text("match.rounds");
  const std::string& timer = Preferences.Text("match.timer");
  size_t at = 0;
  for (size_t i = 0; i < std::size(kOrder); ++i)
    if (rounds == kOrder[i].first && (rounds == "single" || timer == kOrder[i].second)) at = i;
  const auto& next = kOrder[(at + 1) % std::size(kOrder)];
  Settings changed = Preferences;
  changed.Set("match.rounds", next.first);
  changed.Set("match.timer", next.second);
  CommitSettings(changed, nullptr);
  PlayCue(0);
}

void TForm1::BoutStarted() {
  replay::ReplayHeader header =
      Game.Header(RulesHash(), PlayerName, Game.Setup().Online() ? Online->OtherName() : std::string());
  header.date = static_cast<int64_t>(std::time(nullptr));
  Recording.Start(header, Bout.State, Bout.Round);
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
  // The bout starts under the replay's match rules.
  watchRules_ = MatchRules{replay->header.roundsToWin, replay->header.roundSeconds};
  watchNext_ = true;
  ChengeWindowMode(ScreenMode, smBattle);
  watchNext_ = false;
  watchRules_.reset();
  // A watched bout is not saved again.
  Recording.Cancel();
  // The bout as this game makes it from the replay's weapons is its start.
  Watch = std::make_unique<BoutWatch>(std::move(*replay), Bout.State, Bout.Round, RulesHash(), Platform.keyboard);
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
