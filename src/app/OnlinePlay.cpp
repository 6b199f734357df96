#include "app/OnlinePlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/DesyncFiles.h"
#include "app/MainForm.h"
#include "input/TDXInput.h"
#include "net/MatchFlow.h"
#include "net/MatchLink.h"
#include "net/OnlineBout.h"
#include "replay/BoutReplay.h"
#include "rollback/BattleGame.h"
#include "rollback/RulesFingerprint.h"
#include "select/WeaponCatalogue.h"
#include "text/GameText.h"
#include "view/BoutView.h"

namespace varnel {

namespace {

constexpr int kF1 = 0x3B;    // DirectInput's code of the F1 key
constexpr int kLess = 0xBD;  // the virtual key of "-": a smaller input delay
constexpr int kMore = 0xBB;  // and of "=": a larger one

// How long a match waits for a silent other side (settings.ini).
std::chrono::milliseconds GraceOf(const TForm1& form) {
  return std::chrono::seconds(form.Preferences.Int("online.wait"));
}

net::Identity IdentityOf(const TForm1& form) {
  net::Identity me;
  me.rulesHash = rollback::RulesFingerprint(ArtOf(form.BodyList, form.EffectList),
                                            ArtOf(form.MirrorList, form.MirrorEffect));
  me.name = form.PlayerName;
  return me;
}

}  // namespace

struct OnlinePlay::Bout : net::OnlineBout<rollback::BattleGame> {
  using OnlineBout::OnlineBout;
};

OnlinePlay::OnlinePlay(TForm1& form, std::unique_ptr<net::MatchLink> link)
    : form_(form),
      link_(std::move(link)),
      flow_(std::make_unique<net::MatchFlow>(*link_)),
      cues_(form.DXWaveList) {
  if (const char* at = std::getenv("VARNEL_TEST_DESYNC_AT")) desyncAt_ = std::atoi(at);
  link_->SetGrace(GraceOf(form));
  const auto& keys = form.Platform.keyboard;
  f1Seen_ = keys.DikPresses(kF1);
  lessSeen_ = keys.VkPresses(kLess);
  moreSeen_ = keys.VkPresses(kMore);
}

OnlinePlay::~OnlinePlay() {
  if (link_ && !ended_) link_->Close(net::LeaveReason::kQuit);
}

std::unique_ptr<OnlinePlay> OnlinePlay::Host(TForm1& form, int port, int delay, std::string* error,
                                             OnlineNotice* failure) {
  net::MatchLink::SetupFailure why{};
  auto link = net::MatchLink::Host("", static_cast<uint16_t>(port), IdentityOf(form), delay, error, &why);
  if (!link) {
    if (failure)
      *failure = why == net::MatchLink::SetupFailure::kPort
                     ? OnlineNotice{TextKey::OnlinePortInUse, {std::to_string(port)}}
                     : OnlineNotice{TextKey::OnlineNetworkFailed, {}};
    return nullptr;
  }
  std::fprintf(stderr, "varnel: online: waiting for a guest on port %d\n", port);
  auto play = std::unique_ptr<OnlinePlay>(new OnlinePlay(form, std::move(link)));
  play->flow_->SetDelay(delay);
  return play;
}

std::unique_ptr<OnlinePlay> OnlinePlay::Join(TForm1& form, const std::string& host, int port, int delay,
                                             std::string* error, OnlineNotice* failure) {
  net::MatchLink::SetupFailure why{};
  auto link = net::MatchLink::Join(host, static_cast<uint16_t>(port), IdentityOf(form), error, &why);
  if (!link) {
    if (failure)
      *failure = why == net::MatchLink::SetupFailure::kNoSuchHost
                     ? OnlineNotice{TextKey::OnlineNoSuchHost, {host}}
                     : OnlineNotice{TextKey::OnlineNetworkFailed, {}};
    return nullptr;
  }
  auto play = std::unique_ptr<OnlinePlay>(new OnlinePlay(form, std::move(link)));
  play->flow_->SetDelay(delay);
  play->target_ =
      (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
  return play;
}

bool OnlinePlay::IsHost() const {
  return link_->GetRole() == net::MatchLink::Role::kHost;
}
bool OnlinePlay::Active() const {
  return !ended_;
}

OnlineNotice OnlinePlay::Status() const {
  return ended_ ? endNotice_ : NoticeOf(*link_, target_);
}

bool OnlinePlay::OwnReady() const {
  return flow_->Own().ready;
}
bool OnlinePlay::OtherChosen() const {
  return flow_->Other().has_value();
}
bool OnlinePlay::OtherReady() const {
  return flow_->Other() && flow_->Other()->ready;
}
std::string OnlinePlay::OtherName() const {
  return link_->OtherName();
}
int OnlinePlay::RoundTripMs() const {
  return link_->RoundTripMs();
}

void OnlinePlay::End(const std::string& why, OnlineNotice notice) {
  if (ended_) return;
  ended_ = true;
  endNotice_ = std::move(notice);
  std::fprintf(stderr, "varnel: online: %s\n", why.c_str());
  bout_.reset();
  if (form_.ScreenMode != smTitle) form_.ChengeWindowMode(form_.ScreenMode, smTitle);
  form_.ShowOnlinePage();
}

void OnlinePlay::Ready() {
  SendChoiceIfChanged();
  flow_->Ready();
}

// This side's record, sent whenever its category or index changed.
void OnlinePlay::SendChoiceIfChanged() {
  const TWeapon& own = IsHost() ? MineWeapon : EnemyPlayer.Weapon;
  std::pair<uint8_t, uint8_t> now{own.Category, static_cast<uint8_t>(own.Index)};
  if (sentChoice_ == now) return;
  sentChoice_ = now;
  flow_->Choose(now.first, now.second);
}

void OnlinePlay::Frame() {
  if (ended_) {
    // Still serviced, so this side's last words get through.
    link_->Service();
    while (link_->Receive()) {
    }
    return;
  }
  if (!bout_) flow_->Update();
  if (bout_ && bout_->Stopped()) {
    StopForDesync();
    return;
  }
  if (flow_->GetStage() == net::MatchFlow::Stage::kOver ||
      link_->GetPhase() == net::MatchLink::Phase::kClosed) {
    End(link_->Notice().empty() ? "the match is over" : link_->Notice(), NoticeOf(*link_, target_));
    return;
  }
  bool connected = link_->GetPhase() == net::MatchLink::Phase::kConnected;
  if (connected && !announced_) {
    announced_ = true;
    std::fprintf(stderr, "varnel: online: %s\n", flow_->Status().c_str());
  }
  // F1 shows or hides the indicator; each press counts, however short.
  const auto& keys = form_.Platform.keyboard;
  if ((keys.DikPresses(kF1) - f1Seen_) % 2 == 1) indicator_ = !indicator_;
  f1Seen_ = keys.DikPresses(kF1);
  // "-" and "=" change this side's input delay until it is ready.
  const int less = static_cast<int>(keys.VkPresses(kLess) - lessSeen_);
  const int more = static_cast<int>(keys.VkPresses(kMore) - moreSeen_);
  lessSeen_ = keys.VkPresses(kLess);
  moreSeen_ = keys.VkPresses(kMore);
  if (form_.ScreenMode == smLoadout && !flow_->Own().ready && less != more)
    flow_->SetDelay(flow_->OwnDelay() + more - less);
  if (bout_ && form_.ScreenMode == smBattle && BoutOver && ResultFrame()) return;
  if (bout_ && flow_->GetStage() == net::MatchFlow::Stage::kLoadout) Rematch();
  // Leaving the loadout or the bout by its own buttons (Back, Escape) ends
  // the match for both.
  if (enteredLoadout_ && form_.ScreenMode == smTitle) {
    bool decided = bout_ && bout_->GetSession().DecidedTick();
    flow_->Leave();
    End(decided ? "the bout is over; the match has ended" : "the match was ended here",
        {decided ? TextKey::OnlineBoutOver : TextKey::OnlineEndedHere, {}});
    return;
  }
  if (connected && form_.ScreenMode == smTitle && flow_->GetStage() == net::MatchFlow::Stage::kLoadout) {
    PlayMode = pmVersus;
    form_.ChengeWindowMode(smTitle, smLoadout);
    // The loadout edits the record EnemySelecting names: this side's own.
    EnemySelecting = !IsHost();
    enteredLoadout_ = true;
  }
  if (form_.ScreenMode != smLoadout) return;
  SendChoiceIfChanged();
  if (const auto& other = flow_->Other()) {
    TWeapon& theirs = IsHost() ? EnemyPlayer.Weapon : MineWeapon;
    theirs.Category = other->category;
    theirs.Index = static_cast<int8_t>(other->index);
    TWeapon filled;
    FillWeapon(!IsHost(), filled);
    theirs = filled;
  }
  if (flow_->TakeBoutStart()) {
    form_.ChengeWindowMode(smLoadout, smBattle);
    bout_ = std::make_unique<Bout>(*link_, form_.Bout.State, flow_->Bout(), flow_->BoutDelay());
    std::fprintf(stderr, "varnel: online: bout %d begins with input delay %d\n", flow_->Bout(),
                 flow_->BoutDelay());
    prompt_ = RematchPrompt();
    recentRollbacks_.fill(0);
    boutFrames_ = 0;
    traceLines_.Clear();
    cues_.Clear();
  }
}

// The result: Space asks for a rematch (the answer goes out as soon as the
// other side has all it needs to see the result too), Escape goes back to
// the title and tells the other.
bool OnlinePlay::ResultFrame() {
  const InputStates& keys = form_.DXInput->States;
  prompt_.Keys(HasState(InputState::Button3, keys), HasState(InputState::Button9, keys));
  if (!prompt_.Answer()) return false;
  if (*prompt_.Answer()) {
    flow_->AnswerRematch(true);
    return false;
  }
  if (flow_->GetStage() == net::MatchFlow::Stage::kResult)
    flow_->AnswerRematch(false);
  else
    link_->Close(net::LeaveReason::kBackToPage);
  End("back to the title; the match is over", {TextKey::OnlineBoutOver, {}});
  return true;
}

// Both asked for a rematch: the loadout again, each side's choice as it
// was, neither ready.
void OnlinePlay::Rematch() {
  const TWeapon mine = MineWeapon, theirs = EnemyPlayer.Weapon;
  bout_.reset();
  form_.ChengeWindowMode(form_.ScreenMode, smLoadout);
  MineWeapon = mine;
  EnemyPlayer.Weapon = theirs;
  EnemySelecting = !IsHost();
  std::fprintf(stderr, "varnel: online: a rematch: back to the loadout\n");
}

void OnlinePlay::StopForDesync() {
  const int32_t tick = *bout_->DesyncTick();
  link_->Close(net::LeaveReason::kDesync);
  const std::string where = WriteDesyncFiles(tick);
  End("the two games differ at bout tick " + std::to_string(tick) + "; the match is stopped" + where,
      {where.empty() ? TextKey::OnlineDesync : TextKey::OnlineDesyncFilesWritten, {std::to_string(tick)}});
}

// This side's replay and trace of the bout, beside the settings; where they
// went, for the message (nothing when they could not be written).
std::string OnlinePlay::WriteDesyncFiles(int32_t tick) {
  DesyncFiles files{form_.Platform.configFolder, IsHost() ? "host" : "guest", tick,
                    static_cast<int64_t>(std::time(nullptr))};
  std::string error = "the bout was not recorded";
  if (auto replay = form_.Recording.Snapshot(form_.Bout.State))
    if (auto stem = files.Write(*replay, traceLines_.Text(), &error))
      return "; this side's replay and trace of the bout are " + stem->string() + ".vrp and .trace";
  std::fprintf(stderr, "varnel: online: the bout's replay and trace could not be written: %s\n",
               error.c_str());
  return {};
}

void OnlinePlay::KeepTraceLine(std::string line) {
  if (bout_) traceLines_.Add(std::move(line));
}

void OnlinePlay::DescribeSides(replay::ReplayHeader& header) const {
  header.mode = replay::ReplayMode::kOnline;
  const int own = IsHost() ? 0 : 1;
  header.side[own].name = form_.PlayerName;
  header.side[own].kind = replay::PlayerKind::kLocal;
  header.side[1 - own].name = link_->OtherName();
  header.side[1 - own].kind = replay::PlayerKind::kRemote;
}

void OnlinePlay::DrawResultLine() {
  if (ended_ || !bout_) return;
  const std::string line = RematchPrompt::Line(prompt_.Answer(), flow_->OtherRematch(), link_->OtherName());
  TCanvas& canvas = form_.DXDraw->Canvas();
  canvas.Font.Name = "ＭＳ Ｐゴシック";
  canvas.Font.Size = 12;
  canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
  canvas.Font.Color = Color{255, 255, 255};
  canvas.TextOut((640 - canvas.TextWidth(line)) / 2, 300, line);
  canvas.Release();
}

StepEvents OnlinePlay::StepBout(Controls local) {
  StepEvents events;
  if (!bout_) return events;
  // Test hook: VARNEL_TEST_DESYNC_AT=N changes this side's state once at
  // bout tick N, so the two sides no longer agree.
  if (desyncAt_ && *desyncAt_ == bout_->GetSession().Tick()) {
    bout_->GetSession().TamperForTest([](BattleState& s) { s.Fighters[0].FHitPoints -= 1; });
    desyncAt_.reset();
  }
  const auto& r = bout_->Frame(local);
  form_.Bout.State = bout_->GetSession().Current();
  // The clock sync moves this side's frames a little later.
  if (r.postponeNs > 0) form_.DXTimer.Postpone(static_cast<uint64_t>(r.postponeNs));
  lastRollback_ = r.rollback;
  recentRollbacks_[boutFrames_++ % recentRollbacks_.size()] = static_cast<uint8_t>(r.rollback);
  // Cues are played here, a taken-back one cut short; none goes out with
  // the events.
  for (const auto& cue : r.cues) cues_.Apply(cue);
  cues_.Confirmed(bout_->GetSession().Confirmed());
  for (const auto& c : r.confirmed) form_.Recording.StepHashed(c.input, c.hash, form_.Bout.State);
  events.boutOver = bout_->GetSession().DecidedTick().has_value();
  if (bout_->Finished()) flow_->BoutOver();
  for (const net::Message& m : bout_->TakeOthers()) flow_->Handle(m);
  return events;
}

std::optional<int> OnlinePlay::InterruptedSecondsLeft() const {
  if (ended_) return std::nullopt;
  const auto held = bout_ && form_.ScreenMode == smBattle ? bout_->Interrupted() : link_->Interrupted();
  if (!held) return std::nullopt;
  const auto left = std::max(std::chrono::milliseconds(0), link_->Grace() - *held);
  return static_cast<int>((left.count() + 999) / 1000);
}

std::string OnlinePlay::DelayLine() const {
  const auto& other = flow_->Other();
  return TextWith(TextKey::OnlineDelayLine,
                  {std::to_string(flow_->AgreedDelay()), std::to_string(flow_->OwnDelay()),
                   other ? std::to_string(other->delay) : std::string("-")});
}

std::string OnlinePlay::SuggestionLine() const {
  if (!link_->RoundTripKnown()) return {};
  return TextWith(TextKey::OnlineDelaySuggested,
                  {std::to_string(link_->RoundTripMs()),
                   std::to_string(net::MatchFlow::SuggestedDelay(link_->RoundTripMs()))});
}

void OnlinePlay::DrawIndicator() {
  if (!bout_ || form_.ScreenMode != smBattle) return;
  TCanvas& canvas = form_.DXDraw->Canvas();
  canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
  if (const auto left = InterruptedSecondsLeft()) {
    // Over the sky, below the status: the fighters stay in view.
    const std::string notice = TextWith(TextKey::OnlineInterrupted, {std::to_string(*left)});
    canvas.Font.Size = 14;
    canvas.Font.Color = Color{255, 255, 96};
    canvas.TextOut((640 - canvas.TextWidth(notice)) / 2, 64, notice);
  }
  if (indicator_) {
    const auto& session = bout_->GetSession();
    int worst = 0;
    for (uint8_t d : recentRollbacks_) worst = std::max<int>(worst, d);
    char ahead[16];
    std::snprintf(ahead, sizeof ahead, "%+.1f", session.Ahead());
    const std::string text =
        TextWith(TextKey::OnlineIndicator,
                 {std::to_string(link_->RoundTripMs()), std::to_string(session.Delay()), ahead,
                  std::to_string(lastRollback_), std::to_string(worst), std::to_string(link_->LossPercent())});
    // The floor's strip at the foot, under the fighters' feet.
    canvas.Font.Size = 11;
    canvas.Font.Color = Color{255, 255, 255};
    canvas.TextOut(4, 464, text);
  }
  canvas.Release();
}

std::string OnlinePlay::TraceJson() const {
  std::string s = std::string("{\"role\":\"") + (IsHost() ? "host" : "guest") + "\",\"boutTick\":";
  if (bout_ && form_.ScreenMode == smBattle) {
    const auto& session = bout_->GetSession();
    s += std::to_string(session.Tick() - 1) + ",\"confirmed\":" + std::to_string(session.Confirmed());
    s += ",\"rollback\":" + std::to_string(lastRollback_);
    s += ",\"stalls\":" + std::to_string(session.Stats().stalls + session.Stats().syncSkips);
  } else {
    s += "null,\"confirmed\":null,\"rollback\":0,\"stalls\":0";
  }
  const auto left = InterruptedSecondsLeft();
  s += ",\"interrupted\":" + (left ? std::to_string(*left) : std::string("null")) + "}";
  return s;
}

}  // namespace varnel
