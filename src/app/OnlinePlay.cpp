/*
 * Runs one online match for the main form, from waiting or connecting through loadout, bout and
 * rematch to the end. Frame moves the link, the flow and the screens along and creates bout_ when
 * the flow hands out a start; Step then feeds this side's controls to bout_ and copies the
 * resulting state to the form. While bout_ exists, messages reach the flow through Step instead of
 * through its own Update. End settles the final notice and drops bout_, after which Frame just
 * services the link.
 */
#include "app/OnlinePlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "screens/BoutSupervisor.h"
#include "app/DesyncFiles.h"
#include "app/MainForm.h"
#include "input/TDXInput.h"
#include "net/MatchFlow.h"
#include "net/MatchLink.h"
#include "net/OnlineBout.h"
#include "reach/RoomPath.h"
#include "replay/BoutReplay.h"
#include "app/OnlineRules.h"
#include "screens/WeaponCatalogue.h"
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
  me.rulesHash = form.RulesHash();
  me.name = form.PlayerName;
  return me;
}

}  // namespace

// Declared inside the class and defined here, where the bout template is joined to this game's
// OnlineRules; its constructors are inherited as they are.
struct OnlinePlay::Bout : net::OnlineBout<OnlineRules> {
  using OnlineBout::OnlineBout;
};

// The link must not be null; Host and Join return before this when they got none. flow_ is built
// from *link_, so the class has to declare link_ ahead of flow_: members are initialised in
// declaration order, whatever the order written here.
OnlinePlay::OnlinePlay(TForm1& form, OnlineScreens& screens, std::unique_ptr<net::MatchLink> link)
    : form_(form),
      screens_(screens),
      link_(std::move(link)),
      flow_(std::make_unique<net::MatchFlow>(*link_)),
      cues_(form.DXWaveList) {
  // The index travels as an unsigned byte and is turned back to signed for the lookup, so 255
  // stands for -1.
  flow_->SetCatalogue([](uint8_t category, uint8_t index) {
    return CatalogueRow(category, static_cast<int8_t>(index)) != nullptr;
  });
  link_->SetGrace(GraceOf(form));
}

OnlinePlay::~OnlinePlay() {
  // A match destroyed while still running closes its link as kQuit; one that went through End is
  // not closed a second time.
  if (link_ && !ended_) link_->Close(net::LeaveReason::kQuit);
}

// Returns null when the link cannot be set up, with a notice in `failure`, if given, that tells a
// port in use from other trouble. The port is cut to 16 bits, so callers must keep it in range:
// 65536 would become 0.
std::unique_ptr<OnlinePlay> OnlinePlay::Host(TForm1& form, OnlineScreens& screens, int port, int delay,
                                             std::string* error, OnlineNotice* failure) {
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
  auto play = std::unique_ptr<OnlinePlay>(new OnlinePlay(form, screens, std::move(link)));
  play->flow_->SetDelay(delay);
  return play;
}

// Takes over the room handle and holds it with the match. Until this is called path_ is unset and
// PathWords gives an empty string.
void OnlinePlay::KeepRoom(reach::RoomHandle room, reach::PathKind kind) {
  room_ = std::move(room);
  path_ = kind;
}

std::string OnlinePlay::PathWords() const {
  if (!path_) return {};
  // Indexed by the value of path_, so the order must match reach::PathKind; a kind added there
  // needs its words here, or the lookup runs past the end.
  static const TextKey kWords[] = {TextKey::OnlinePathDirect, TextKey::OnlinePathMapped, TextKey::OnlinePathPunched,
                                   TextKey::OnlinePathRelayed};
  return Text(kWords[size_t(*path_)]);
}

std::unique_ptr<OnlinePlay> OnlinePlay::Join(TForm1& form, OnlineScreens& screens, const std::string& host,
                                             int port, int delay, std::string* error, OnlineNotice* failure,
                                             uint16_t localPort) {
  net::MatchLink::SetupFailure why{};
  auto link =
      net::MatchLink::Join(host, static_cast<uint16_t>(port), IdentityOf(form), error, &why, localPort);
  if (!link) {
    if (failure)
      *failure = why == net::MatchLink::SetupFailure::kNoSuchHost
                     ? OnlineNotice{TextKey::OnlineNoSuchHost, {host}}
                     : OnlineNotice{TextKey::OnlineNetworkFailed, {}};
    return nullptr;
  }
  auto play = std::unique_ptr<OnlinePlay>(new OnlinePlay(form, screens, std::move(link)));
  play->flow_->SetDelay(delay);
  // A host that itself holds a colon is bracketed to keep the port apart: "a:b" with port 5
  // becomes "[a:b]:5", while "a" becomes "a:5".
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

// After the end the stored notice is shown, because the link is still serviced and its state may
// no longer tell why the match ended.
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

// The first call wins; later ones leave the notice alone. `why` goes to the log and `notice` to
// the page. ended_ is set and bout_ dropped before the screens are told, so anything they ask of
// this object already sees an ended match. The link is not closed here: that is up to the caller.
void OnlinePlay::End(const std::string& why, OnlineNotice notice) {
  if (ended_) return;
  ended_ = true;
  endNotice_ = std::move(notice);
  std::fprintf(stderr, "varnel: online: %s\n", why.c_str());
  bout_.reset();
  screens_.OnlineEnded();
}

// The choice goes out first, so a weapon changed since the last frame is known to the flow before
// this side is ready.
void OnlinePlay::Ready() {
  SendChoiceIfChanged();
  flow_->Ready();
}

// This side's record, sent whenever its category or index changed.
void OnlinePlay::SendChoiceIfChanged() {
  const auto [category, index] = screens_.OwnChoice(IsHost() ? 0 : 1);
  std::pair<uint8_t, uint8_t> now{category, static_cast<uint8_t>(index)};
  // Frame comes here on every loadout frame; the comparison keeps an unchanged choice from being
  // sent again.
  if (sentChoice_ == now) return;
  sentChoice_ = now;
  flow_->Choose(now.first, now.second);
}

void OnlinePlay::Frame() {
  // Strangers the waiting host refused or dropped: one line each.
  for (const std::string& note : link_->TakeNotes()) std::fprintf(stderr, "varnel: online: %s\n", note.c_str());
  if (ended_) {
    // Still serviced, so this side's last words get through.
    link_->Service();
    // Messages still arriving are taken off the link and dropped.
    while (link_->Receive()) {
    }
    return;
  }
  // During a bout the link's messages are read by bout_, and Step passes on those that are not its
  // own.
  if (!bout_) flow_->Update();
  // Checked before the closed link below, so a desync gets its own notice and files instead of the
  // general ending.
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
  // F1 shows or hides the indicator.
  if (presses_.Dik(form_.Platform.keyboard, kF1)) indicator_ = !indicator_;
  // "-" and "=" change this side's input delay until it is ready.
  const bool less = presses_.Vk(form_.Platform.keyboard, kLess);
  const bool more = presses_.Vk(form_.Platform.keyboard, kMore);
  // Pressing both keys in one frame changes nothing. With a delay of 3, "=" asks for 4 and "-" for
  // 2.
  if (screens_.CurrentScreen() == smLoadout && !flow_->Own().ready && less != more)
    flow_->SetDelay(flow_->OwnDelay() + (more ? 1 : -1));
  // True means ResultFrame has ended the match and bout_ is gone, so the rest of the frame must
  // not run.
  if (bout_ && screens_.CurrentScreen() == smBattle && screens_.BoutDecided() && ResultFrame()) return;
  if (bout_ && flow_->GetStage() == net::MatchFlow::Stage::kLoadout) Rematch();
  // Leaving the loadout or the bout by its own buttons (Back, Escape) ends
  // the match for both.
  if (enteredLoadout_ && screens_.CurrentScreen() == smTitle) {
    // Read before End, which destroys bout_.
    bool decided = bout_ && bout_->GetSession().DecidedTick();
    flow_->Leave();
    End(decided ? "the bout is over; the match has ended" : "the match was ended here",
        {decided ? TextKey::OnlineBoutOver : TextKey::OnlineEndedHere, {}});
    return;
  }
  if (connected && screens_.CurrentScreen() == smTitle &&
      flow_->GetStage() == net::MatchFlow::Stage::kLoadout) {
    // Entered from the title once the flow has reached its loadout stage. Setting enteredLoadout_
    // afterwards is what lets a later return to the title count as leaving; before this, the title
    // is simply where the match waits.
    screens_.EnterOnlineLoadout(!IsHost());
    enteredLoadout_ = true;
  }
  if (screens_.CurrentScreen() != smLoadout) return;
  SendChoiceIfChanged();
  if (const auto& other = flow_->Other())
    screens_.OtherChose(IsHost() ? 1 : 0, other->category, static_cast<int8_t>(other->index));
  if (flow_->TakeBoutStart()) {
    // The screens start the bout first; the online bout is then built from form_.Bout.State as
    // that leaves it.
    screens_.StartOnlineBout();
    bout_ = std::make_unique<Bout>(*link_, form_.Bout.State, flow_->Bout(), flow_->BoutDelay());
    std::fprintf(stderr, "varnel: online: bout %d begins with input delay %d\n", flow_->Bout(),
                 flow_->BoutDelay());
    // A rematch comes through here too, so the prompt, rollback history, trace and cues of the
    // bout before are cleared.
    prompt_ = RematchPrompt();
    recentRollbacks_.fill(0);
    boutFrames_ = 0;
    traceLines_.Clear();
    cues_.Clear();
  }
}

// The result, with the keys of every result: R or a pad's Start asks for a
// rematch (the answer goes out as soon as the other side has all it needs to
// see the result too), Space or Escape goes back to the title and tells the
// other.
bool OnlinePlay::ResultFrame() {
  const InputStates& keys = form_.DXInput->States;
  // R counts while the window is active; a pad's Start is taken without that condition.
  const bool again = (form_.Platform.windowActive && form_.Platform.keyboard.VkDown('R')) ||
                     (form_.Supervisor && form_.Supervisor->AnyPadStartHeld());
  prompt_.Keys(again, HasState(InputState::Button3, keys) || HasState(InputState::Button9, keys));
  // The answer has three states: none yet or yes keeps the result on screen, and no ends the
  // match.
  if (!prompt_.Answer()) return false;
  if (*prompt_.Answer()) {
    flow_->AnswerRematch(true);
    return false;
  }
  // In the result stage a no goes out as an answer. In any other stage the link is closed with
  // kBackToPage, a reason NoticeOf has its own words for.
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
  // With bout_ gone, Frame updates the flow again and does not take the loadout stage for another
  // rematch.
  bout_.reset();
  screens_.OnlineRematch(!IsHost());
  std::fprintf(stderr, "varnel: online: a rematch: back to the loadout\n");
}

// Needs a stopped bout, as DesyncTick is read without a check. The tick is copied because End
// destroys the bout, and an empty `where` selects the notice that mentions no files.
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
  // This text stands when there is no snapshot to write; a failed Write can replace it with its
  // own.
  std::string error = "the bout was not recorded";
  if (auto replay = form_.Recording.Snapshot(form_.Bout.State))
    if (auto stem = files.Write(*replay, traceLines_.Text(), &error))
      return "; this side's replay and trace of the bout are " + stem->string() + ".vrp and .trace";
  std::fprintf(stderr, "varnel: online: the bout's replay and trace could not be written: %s\n",
               error.c_str());
  return {};
}

// Lines that come when no bout is running are dropped, so the trace holds one bout.
void OnlinePlay::KeepTraceLine(std::string line) {
  if (bout_) traceLines_.Add(std::move(line));
}

std::string OnlinePlay::ResultLine() const {
  if (ended_ || !bout_) return "";
  return RematchPrompt::Line(prompt_.Answer(), flow_->OtherRematch(), link_->OtherName());
}

// Advances the online bout by one frame, using the host's controls from player 0 or the guest's
// from player 1; the other entry is ignored. Without a bout it returns empty events.
StepEvents OnlinePlay::Step(const TickInput& read) {
  StepEvents events;
  if (!bout_) return events;
  const Controls local = read.player[IsHost() ? 0 : 1];
  const auto& r = bout_->Frame(local);
  // The whole state is replaced, since a rollback may have changed ticks already shown; changes
  // made to the form's copy elsewhere do not last.
  form_.Bout.State = bout_->GetSession().Current();
  // The clock sync moves this side's frames a little later.
  if (r.postponeNs > 0) form_.DXTimer.Postpone(static_cast<uint64_t>(r.postponeNs));
  lastRollback_ = r.rollback;
  // A ring of the latest rollbacks: with N slots, frame N writes slot 0 again.
  recentRollbacks_[boutFrames_++ % recentRollbacks_.size()] = static_cast<uint8_t>(r.rollback);
  // Cues are played here, a taken-back one cut short; none goes out with
  // the events.
  for (const auto& cue : r.cues) cues_.Apply(cue);
  cues_.Confirmed(bout_->GetSession().Confirmed());
  // Confirmed inputs are what the recording gets, so a guess later taken back does not end up in
  // the replay.
  for (const auto& c : r.confirmed) form_.Recording.StepHashed(c.input, c.hash, form_.Bout.State);
  // Decided and finished are separate: the form hears of a decided bout here, while the flow is
  // told once the bout has finished.
  events.boutOver = bout_->GetSession().DecidedTick().has_value();
  if (bout_->Finished()) flow_->BoutOver();
  for (const net::Message& m : bout_->TakeOthers()) flow_->Handle(m);
  return events;
}

std::string OnlinePlay::IndicatorLine() const {
  if (!indicator_ || !bout_ || screens_.CurrentScreen() != smBattle) return "";
  const auto& session = bout_->GetSession();
  // The worst rollback among the recent frames is shown beside the last one, so a short spike
  // stays readable for a while.
  int worst = 0;
  for (uint8_t d : recentRollbacks_) worst = std::max<int>(worst, d);
  char ahead[16];
  std::snprintf(ahead, sizeof ahead, "%+.1f", session.Ahead());
  return TextWith(TextKey::OnlineIndicator,
                  {std::to_string(link_->RoundTripMs()), std::to_string(session.Delay()), ahead,
                   std::to_string(lastRollback_), std::to_string(worst), std::to_string(link_->LossPercent())});
}

std::optional<int> OnlinePlay::InterruptedSecondsLeft() const {
  if (ended_) return std::nullopt;
  // On the battle screen the bout judges the silence; elsewhere the link does.
  const auto held =
      bout_ && screens_.CurrentScreen() == smBattle ? bout_->Interrupted() : link_->Interrupted();
  if (!held) return std::nullopt;
  // Held at zero, so a silence longer than the grace does not count below it.
  const auto left = std::max(std::chrono::milliseconds(0), link_->Grace() - *held);
  // Rounds up to whole seconds: 1 ms left shows 1, 1000 ms shows 1, 1001 ms shows 2, and 0 appears
  // when no time is left.
  return static_cast<int>((left.count() + 999) / 1000);
}

std::string OnlinePlay::DelayLine() const {
  const auto& other = flow_->Other();
  // The other side's delay shows as "-" until its choice has arrived.
  return TextWith(TextKey::OnlineDelayLine,
                  {std::to_string(flow_->AgreedDelay()), std::to_string(flow_->OwnDelay()),
                   other ? std::to_string(other->delay) : std::string("-")});
}

std::string OnlinePlay::SuggestionLine() const {
  // Without a measured round trip there is nothing to base a suggestion on, so the line stays
  // empty.
  if (!link_->RoundTripKnown()) return {};
  return TextWith(TextKey::OnlineDelaySuggested,
                  {std::to_string(link_->RoundTripMs()),
                   std::to_string(net::MatchFlow::SuggestedDelay(link_->RoundTripMs()))});
}

// Built by hand without escaping, which holds as long as the values are numbers, null or the two
// fixed role words; a free text such as a name would need it.
std::string OnlinePlay::TraceJson() const {
  std::string s = std::string("{\"role\":\"") + (IsHost() ? "host" : "guest") + "\",\"boutTick\":";
  if (bout_ && screens_.CurrentScreen() == smBattle) {
    const auto& session = bout_->GetSession();
    s += std::to_string(session.Tick() - 1) + ",\"confirmed\":" + std::to_string(session.Confirmed());
    s += ",\"rollback\":" + std::to_string(lastRollback_);
    s += ",\"stalls\":" + std::to_string(session.Stats().stalls + session.Stats().syncSkips);
  } else {
    // The same keys are written outside a bout, so a reader of the trace finds them in either
    // case.
    s += "null,\"confirmed\":null,\"rollback\":0,\"stalls\":0";
  }
  const auto left = InterruptedSecondsLeft();
  s += ",\"interrupted\":" + (left ? std::to_string(*left) : std::string("null")) + "}";
  return s;
}

}  // namespace varnel
