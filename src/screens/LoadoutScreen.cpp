#include "screens/LoadoutScreen.h"

#include <array>
#include <utility>
#include <vector>

#include "cpu/Rng.h"
#include "platform/TPictureCollectionItem.h"
#include "screens/OnlineView.h"
#include "screens/WeaponCatalogue.h"
#include "text/GameText.h"

namespace varnel {

uint8_t PlayMode = 0;
TWeapon MineWeapon;
TEnemyPlayer EnemyPlayer;
bool EnemySelecting = false;
std::array<int8_t, 5> WeaponLimit{};
TDXButton *StartButton = nullptr, *BackButton = nullptr, *PrevButton = nullptr, *NextButton = nullptr,
          *SwordButton = nullptr, *MagicButton = nullptr, *KnifeButton = nullptr;

namespace {

// Last rows of the catalogue's indexed categories.
constexpr int8_t kLastSword = 3, kLastMagic = 2;
// SystemList items of the rating stars.
constexpr int kFullStar = 12, kZeroStar = 13;
constexpr int kStarSize = 21;
// In a bout against the CPU: the row of its level under the ratings, and the
// button that gives it a random weapon and starts at once.
constexpr int kLevelRowY = 372;
constexpr Rect kRandomButton{450, 440, 610, 472};
// In a versus bout here (with the CPU too): the match rules; a click steps
// them (single bout, best of three or five on 99 or 60 s).
constexpr Rect kRulesButton{420, 340, 630, 372};

// In the order the screen draws and highlights them.
std::array<TDXButton*, 7> Buttons() {
  return {BackButton, NextButton, PrevButton, SwordButton, MagicButton, KnifeButton, StartButton};
}

bool Hit(const TDXButton* b, int x, int y) {
  return b && b->IsHit(x, y);
}

int StarLeft(int i) {
  return 180 + 25 * i;
}

// Wraps an index into 0 .. limit: below 0 goes to the limit, above it to 0.
void Wrap(int8_t& index, int8_t limit) {
  if (index < 0) index = limit;
  if (index > limit) index = 0;
}

bool Inside(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Every weapon the loadout lets a player reach, by category and index.
std::vector<std::pair<uint8_t, int8_t>> ReachableWeapons() {
  std::vector<std::pair<uint8_t, int8_t>> all;
  for (int8_t i = 0; i <= UsableLimit(WeaponLimit[1], kLastSword); ++i) all.emplace_back(wcSword, i);
  for (int8_t i = 0; i <= UsableLimit(WeaponLimit[3], kLastMagic); ++i) all.emplace_back(wcMagic, i);
  all.emplace_back(wcKnife, 0);
  return all;
}

}  // namespace

void LoadoutScreen::DrawStars(Surface& back, int y, int filled) {
  TPictureCollectionItem* full = ctx_.pictures.system.Items(kFullStar);
  TPictureCollectionItem* zero = ctx_.pictures.system.Items(kZeroStar);
  for (int i = 1; i <= 5; ++i) {
    int x = StarLeft(i);
    if (zero) zero->Draw(back, x, y, 0);
    if (full && i <= filled) full->Draw(back, x, y, 0);
  }
}

// The CPU's weapon drawn at random (from the clock, or from the fixed seed a
// repeated bout is given), then the bout.
void LoadoutScreen::StartWithRandomWeapon() {
  randomLit_ = false;
  const auto all = ReachableWeapons();
  Rng rng(SeedOrClock(ctx_.cpuSeed));
  const auto [category, index] = all[static_cast<size_t>(rng.Between(0, static_cast<int>(all.size()) - 1))];
  EnemyPlayer.Weapon.Category = category;
  EnemyPlayer.Weapon.Index = index;
  TWeapon filled;
  FillWeapon(false, filled, &ctx_.pictures.weapons);
  EnemyPlayer.Weapon = filled;
  ctx_.host.ChangeScreen(smLoadout, smBattle);
}

// Online: the other side's record at the right (its player, its name, the
// weapon it has chosen so far and whether it is ready), this side's ready
// mark beside its own, and the link's round trip at the foot.
void LoadoutScreen::DrawOnline(Surface& back, const OnlineView& online) {
  const TWeapon& theirs = EnemySelecting ? MineWeapon : EnemyPlayer.Weapon;
  constexpr int kLeft = 440;
  if (online.OtherChosen() && theirs.Picture)
    theirs.Picture->StretchDraw(back, Rect{kLeft + 40, 256, kLeft + 140, 356}, 0);
  TCanvas& c = ctx_.draw.Canvas();
  c.Brush.Style = TCanvas::TBrushStyle::bsClear;
  c.Font.Name = "ＭＳ Ｐゴシック";
  c.Font.Size = 16;
  c.Font.Color = Color{255, 255, 255};
  std::string heading = Text(EnemySelecting ? TextKey::LoadoutPlayer1 : TextKey::LoadoutPlayer2);
  if (!online.OtherName().empty()) heading += "  " + online.OtherName();
  c.TextOut(kLeft, 232, heading);
  const Color gold{255, 224, 64}, grey{160, 160, 160};
  if (online.OtherChosen()) c.TextOut(kLeft, 362, ShownName(theirs));
  c.Font.Color = online.OtherReady() ? gold : grey;
  c.TextOut(kLeft, 388, Text(online.OtherReady() ? TextKey::OnlineReady : TextKey::OnlineChoosing));
  // This side's mark beside its own record's player.
  if (online.OwnReady()) {
    c.Font.Color = gold;
    c.TextOut(150, 404, Text(TextKey::OnlineReady));
    if (!online.OtherReady()) {
      c.Font.Color = Color{255, 255, 255};
      c.Font.Size = 13;
      c.TextOut(20, 380, Text(TextKey::OnlineWaitingForOther));
    }
  }
  c.Font.Size = 12;
  c.Font.Color = grey;
  // The link's round trip, right-aligned at the foot.
  // A match through a room says which way it found, beside the round trip.
  std::string ping = "ping " + std::to_string(online.RoundTripMs()) + " ms";
  if (const std::string path = online.PathWords(); !path.empty())
    ping = TextWith(TextKey::OnlinePathAndPing, {path, std::to_string(online.RoundTripMs())});
  c.TextOut(636 - c.TextWidth(ping), 462, ping);
  // Above the other's record, clear of the buttons: the delay played (the
  // larger of the two), what the ping suggests, and how to change this side's.
  c.Font.Size = 11;
  int y = 72;
  for (const std::string& line : {online.DelayLine(), Text(TextKey::OnlineDelayRule), online.SuggestionLine(),
                                  online.OwnReady() ? std::string() : Text(TextKey::OnlineDelayKeys)}) {
    if (line.empty()) continue;
    c.TextOut(kLeft + 8, y, line);
    y += 15;
  }
  if (const auto left = online.InterruptedSecondsLeft()) {
    c.Font.Size = 14;
    c.Font.Color = Color{255, 255, 96};
    const std::string notice = TextWith(TextKey::OnlineInterrupted, {std::to_string(*left)});
    c.TextOut((640 - c.TextWidth(notice)) / 2, 8, notice);
  }
  c.Release();
}

int CpuLevelAt(int x, int y) {
  if (y < kLevelRowY || y >= kLevelRowY + kStarSize) return 0;
  for (int i = 1; i <= 5; ++i)
    if (x >= StarLeft(i) && x < StarLeft(i) + kStarSize) return i;
  return 0;
}

int8_t UsableLimit(int8_t limit, int8_t lastRow) {
  return limit < 0 || limit > lastRow ? lastRow : limit;
}

int PictureLeft(int outerWidth) {
  int twice = outerWidth - 154;
  int down = twice >> 1;  // floor, also below zero
  // An odd difference is a tie: it goes to the even neighbour.
  return (twice & 1) && (down & 1) ? down + 1 : down;
}

// --- Drawing ----------------------------------------------------------------------

void LoadoutScreen::Enter() {
  EnemySelecting = false;
  TDXImageList& system = ctx_.pictures.system;
  TDXDraw* d = &ctx_.draw;
  StartButton = new TDXButton(system.Items(15), d, 252, 435);
  BackButton = new TDXButton(system.Find("Back"), d, 0, 450);
  PrevButton = new TDXButton(system.Find("AllowRight"), d, 200, 156);
  NextButton = new TDXButton(system.Find("AllowLeft"), d, 415, 156);
  SwordButton = new TDXButton(system.Find("Sword"), d, 40, 20);
  MagicButton = new TDXButton(system.Find("Magic"), d, 240, 20);
  KnifeButton = new TDXButton(system.Find("Knife"), d, 440, 20);
  MineWeapon.Category = wcSword;
  MineWeapon.Index = 0;
  TWeapon mine;
  FillWeapon(true, mine, &ctx_.pictures.weapons);
  MineWeapon = mine;
  EnemyPlayer.Weapon.Category = wcSword;
  EnemyPlayer.Weapon.Index = 0;
  TWeapon enemy;
  FillWeapon(false, enemy, &ctx_.pictures.weapons);
  EnemyPlayer.Weapon = enemy;
  // What is held as the loadout opens (the press that opened it) acts only
  // once let go and pressed again.
  held_[0].bits = held_[1].bits = Controls::kAllBits;
  for (int vk : {0x09, 0x0D, 0x1B}) presses_.Vk(ctx_.platform.keyboard, vk);
}

namespace {
constexpr int kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B;
}  // namespace

void LoadoutScreen::Tap(const TDXButton* button) {
  if (button) SelectClick(button->X + button->Width / 2, button->Y + button->Height / 2);
}

void LoadoutScreen::ReadKeys() {
  const MatchMode mode = ctx_.host.NextMode();
  // Player 2 picks with its own device in a versus bout; the CPU's weapon
  // and an online side's are picked with player 1's.
  const int chooser = EnemySelecting && mode == MatchMode::Versus ? 1 : 0;
  ControlSource* source = ctx_.controls.Source(chooser);
  const Controls now = source ? source->Read() : Controls{};
  const Controls before = held_[chooser];
  const auto pressed = [&](Controls::Bit bit) { return now.Has(bit) && !before.Has(bit); };
  held_[chooser] = now;
  const platform::KeyboardState& keys = ctx_.platform.keyboard;
  const bool enter = presses_.Vk(keys, kVkReturn), escape = presses_.Vk(keys, kVkEscape),
             tab = presses_.Vk(keys, kVkTab);
  if (!ctx_.platform.windowActive) return;
  if (pressed(Controls::kJump) || escape) {
    ctx_.host.ChangeScreen(smLoadout, smTitle);
    return;
  }
  if (tab && RulesShown()) ctx_.host.StepRules();
  if (pressed(Controls::kLeft)) Tap(PrevButton);
  if (pressed(Controls::kRight)) Tap(NextButton);
  if (pressed(Controls::kUp) || pressed(Controls::kDown)) {
    const TWeapon& shown = EnemySelecting ? EnemyPlayer.Weapon : MineWeapon;
    TDXButton* kinds[3] = {SwordButton, MagicButton, KnifeButton};
    const int at = shown.Category == wcMagic ? 1 : shown.Category == wcKnife ? 2 : 0;
    Tap(kinds[(at + (pressed(Controls::kDown) ? 1 : 2)) % 3]);
  }
  if (pressed(Controls::kAttack) || enter) Tap(StartButton);
}

void LoadoutScreen::Leave() {
  for (TDXButton** b :
       {&BackButton, &PrevButton, &NextButton, &SwordButton, &MagicButton, &KnifeButton, &StartButton}) {
    delete *b;
    *b = nullptr;
  }
}

void LoadoutScreen::MouseDown(int x, int y) {
  SelectClick(x, y);
  if (ctx_.host.CurrentScreen() == smLoadout && BackButton->IsHit(x, y))
    ctx_.host.ChangeScreen(smLoadout, smTitle);
}

void LoadoutScreen::SelectDraw() {
  const TWeapon& shown = EnemySelecting ? EnemyPlayer.Weapon : MineWeapon;
  for (TDXButton* b : Buttons())
    if (b) b->Draw();

  Surface& back = ctx_.draw.BackSurface();
  int width = ctx_.platform.video ? ctx_.platform.video->OuterWidth() : 640;
  if (shown.Picture) shown.Picture->Draw(back, PictureLeft(width), 100, 0);

  TCanvas& c = ctx_.draw.Canvas();
  c.Brush.Style = TCanvas::TBrushStyle::bsClear;
  c.Font.Color = Color{255, 255, 255};
  c.Font.Size = 20;
  c.Font.Name = "ＭＳ Ｐゴシック";
  c.TextOut(100, 250, ShownName(shown));
  c.TextOut(100, 290, Text(TextKey::LoadoutSize));
  c.TextOut(100, 330, Text(TextKey::LoadoutPower));
  const MatchMode mode = ctx_.host.NextMode();
  const bool cpu = mode == MatchMode::VsCpu;
  if (PlayMode == pmVersus)
    c.TextOut(20, 400,
              EnemySelecting && cpu
                  ? Text(TextKey::LoadoutCpu)
                  : Text(EnemySelecting ? TextKey::LoadoutPlayer2 : TextKey::LoadoutPlayer1));
  if (cpu) {
    c.TextOut(100, kLevelRowY - 2, Text(TextKey::LoadoutCpuLevel));
    const Color look = randomLit_ ? Color{255, 224, 64} : Color{255, 255, 255};
    c.Pen.Color = look;
    c.Rectangle(kRandomButton.left, kRandomButton.top, kRandomButton.right, kRandomButton.bottom);
    c.Font.Color = look;
    c.Font.Size = 16;
    c.TextOut(kRandomButton.left + 12, kRandomButton.top + 6, Text(TextKey::LoadoutCpuRandom));
  }
  if (RulesShown()) {
    const MatchRules rules = ctx_.host.NextRules();
    const std::string caption =
        rules.Single() ? Text(TextKey::RulesSingle)
                       : TextWith(TextKey::RulesRounds,
                                  {std::to_string(rules.MaxRounds()), std::to_string(rules.roundSeconds)});
    c.Font.Size = 16;
    c.Font.Color = Color{255, 255, 255};
    c.TextOut(kRulesButton.left, kRulesButton.top - 24, Text(TextKey::LoadoutRules));
    const Color look = rulesLit_ ? Color{255, 224, 64} : Color{255, 255, 255};
    c.Pen.Color = look;
    c.Rectangle(kRulesButton.left, kRulesButton.top, kRulesButton.right, kRulesButton.bottom);
    c.Font.Color = look;
    c.TextOut(kRulesButton.left + 10, kRulesButton.top + 6, caption);
  }
  c.Release();

  DrawStars(back, 292, shown.Size);
  DrawStars(back, 332, shown.Power);
  if (cpu) DrawStars(back, kLevelRowY, ctx_.menuCpuLevel);
  if (IsOnline(mode)) DrawOnline(back, *ctx_.host.OnlineSide());
}

// --- Mouse ------------------------------------------------------------------------

void LoadoutScreen::SelectClick(int x, int y) {
  if (RulesShown() && Inside(kRulesButton, x, y)) {
    ctx_.host.StepRules();
    return;
  }
  const MatchMode next = ctx_.host.NextMode();
  if (next == MatchMode::VsCpu) {
    if (const int level = CpuLevelAt(x, y)) {
      ctx_.menuCpuLevel = level;
      ctx_.host.PlayCue(Cue::Ok);
    }
    if (Inside(kRandomButton, x, y)) {
      StartWithRandomWeapon();
      return;
    }
  }
  // Online, a choice made ready is the one the other side has: it stays.
  if (IsOnline(next) && ctx_.host.OnlineSide()->OwnReady()) return;
  TWeapon& edited = PlayMode == pmVersus && EnemySelecting ? EnemyPlayer.Weapon : MineWeapon;
  const uint8_t category = edited.Category;

  if (Hit(PrevButton, x, y)) edited.Index = static_cast<int8_t>(edited.Index - 1);
  if (Hit(NextButton, x, y)) edited.Index = static_cast<int8_t>(edited.Index + 1);
  if (Hit(SwordButton, x, y)) edited.Category = wcSword;
  if (Hit(MagicButton, x, y)) edited.Category = wcMagic;
  if (Hit(KnifeButton, x, y)) edited.Category = wcKnife;
  // Last of the tests: starting the battle frees every loadout button.
  if (Hit(StartButton, x, y)) {
    if (IsOnline(next)) {
      ctx_.host.OnlineSide()->Ready();  // online, Start makes this side ready
    } else if (PlayMode == pmTraining || EnemySelecting) {
      ctx_.host.ChangeScreen(smLoadout, smBattle);
    } else {
      EnemySelecting = true;
      ctx_.host.PlayCue(Cue::Ok);
    }
  }

  if (edited.Category != category) {
    edited.Index = 0;
    ctx_.host.PlayCue(Cue::Ok);
  }
  // Limits beyond the catalogue are read as its last row; see UsableLimit.
  if (edited.Category == wcSword) Wrap(edited.Index, UsableLimit(WeaponLimit[1], kLastSword));
  if (edited.Category == wcMagic) Wrap(edited.Index, UsableLimit(WeaponLimit[3], kLastMagic));

  TWeapon filled;
  if (EnemySelecting) {
    FillWeapon(false, filled, &ctx_.pictures.weapons);
    EnemyPlayer.Weapon = filled;
  } else {
    FillWeapon(true, filled, &ctx_.pictures.weapons);
    MineWeapon = filled;
  }
}

void LoadoutScreen::SelectMouseMove(int x, int y) {
  for (TDXButton* b : Buttons())
    if (b) b->PatternIndex = b->IsHit(x, y) ? 1 : 0;
  randomLit_ = ctx_.host.NextMode() == MatchMode::VsCpu && Inside(kRandomButton, x, y);
  rulesLit_ = RulesShown() && Inside(kRulesButton, x, y);
}

}  // namespace varnel
