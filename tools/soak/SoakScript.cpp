#include "SoakScript.h"

#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "app/GameLoop.h"
#include "app/MainForm.h"
#include "app/ReplayScript.h"
#include "screens/Battle.h"
#include "input/Ddidex.h"
#include "platform/Platform.h"
#include "platform/null/NullPlatform.h"
#include "session/TWeapon.h"

namespace varnel::soak {
namespace {

using K = ReplayEvent::Kind;

struct Box {
  int x, y, w, h;
};

// Button places on the surface, one pattern of their picture in size.
constexpr Box kSingle{8, 100, 350, 100}, kConfig{133, 350, 100, 30};
constexpr Box kStory{367 + 48, 112, 169, 49}, kTre{367 + 56, 288, 169, 49};
constexpr Box kStart{252, 435, 135, 40}, kBack{0, 450, 90, 30};
constexpr Box kPrev{200, 156, 30, 40}, kNext{415, 156, 30, 40};
constexpr Box kSword{40, 20, 160, 40}, kMagic{240, 20, 160, 40}, kKnife{440, 20, 160, 40};

// Every weapon of the catalogue, by category and index.
struct Choice {
  uint8_t category;
  int index;
};
constexpr Choice kWeapons[] = {{wcSword, 0}, {wcSword, 1}, {wcSword, 2}, {wcSword, 3},
                               {wcMagic, 0}, {wcMagic, 1}, {wcMagic, 2}, {wcKnife, 0}};

const char* const kBattleKeys[] = {"Left", "Right", "Up", "Down", "X", "Z"};

// The game in-process, fed the same events as the replay, so the generator
// can see which screen is current. Events take the path the game loop gives
// them (keyboard table, focus, form handlers); pad events drive a scripted pad.
class Game {
 public:
  void Start() {
    form_ = std::make_unique<TForm1>(np_.p);
    form_->DXDraw->Initialize();
  }
  void Apply(const ReplayEvent& e) {
    switch (e.kind) {
      case K::PadAttach:
        if (!padAttached_) padGuid_ = np_.pad.AddPad("Soak pad");
        padAttached_ = true;
        break;
      case K::PadDetach:
        if (padAttached_) np_.pad.DetachPad(padGuid_);
        padAttached_ = false;
        break;
      case K::PadAxis:
        if (padAttached_) np_.pad.PadState(padGuid_).axes[e.index] = e.value;
        break;
      case K::PadButton:
        if (padAttached_) np_.pad.PadState(padGuid_).buttons[e.index] = e.down ? dinput::kButtonDown : 0;
        break;
      default:
        break;
    }
    np_.events.Deliver(e);
    platform::PlatformEvent ev;
    while (np_.events.Poll(ev)) DispatchEvent(np_.p, ev);
  }
  void Tick() {
    if (form_->DXTimer.Enabled && (np_.p.windowActive || !form_->DXTimer.ActiveOnly)) form_->DXTimerTimer(0);
  }
  TForm1& Form() { return *form_; }
  bool Closed() const { return form_ && form_->CloseRequested(); }

 private:
  platform::NullPlatform np_;
  std::unique_ptr<TForm1> form_;
  dinput::Guid padGuid_{};
  bool padAttached_ = false;
};

// The generator: picks the events of each tick from what the game shows.
class Wanderer {
 public:
  Wanderer(uint32_t seed, SoakSummary& summary) : rng_(seed), summary_(summary) {}

  // Events due before tick t, given the state after tick t - 1.
  std::vector<ReplayEvent> Next(int t, TForm1& form) {
    std::vector<ReplayEvent> out;
    tick_ = t;
    if (pending_.empty() || pending_.front().tick > t) Plan(t, form);
    while (!pending_.empty() && pending_.front().tick <= t) {
      ReplayEvent e = pending_.front();
      pending_.pop_front();
      e.tick = t;
      out.push_back(e);
    }
    return out;
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  void Push(int tick, ReplayEvent e) {
    e.tick = tick;
    pending_.push_back(std::move(e));
  }
  ReplayEvent Key(const std::string& name, bool down) {
    ReplayEvent e;
    e.kind = K::Key, e.keyName = name, e.down = down;
    return e;
  }
  // Presses or releases a key of player 1 unless it is already so.
  void Hold(int tick, const std::string& key, bool down) {
    if (held_.count(key) == static_cast<size_t>(down)) return;
    if (down)
      held_.insert(key);
    else
      held_.erase(key);
    Push(tick, Key(key, down));
  }
  // A click somewhere inside the box (a move, the press, the release).
  void Click(int tick, const Box& b, int button = ReplayEvent::Left) {
    ReplayEvent e;
    e.x = b.x + Uniform(2, b.w - 3), e.y = b.y + Uniform(2, b.h - 3);
    e.kind = K::MouseMove;
    Push(tick, e);
    e.kind = K::MouseButton, e.button = button, e.down = true;
    Push(tick, e);
    e.down = false;
    Push(tick + 1, e);
  }
  void Simple(int tick, K kind, bool down = false) {
    ReplayEvent e;
    e.kind = kind, e.down = down;
    Push(tick, e);
  }

  // Nothing is pending before tick t: decide what comes next.
  void Plan(int t, TForm1& form) {
    if (!pending_.empty()) return;
    // Focus: lost now and then on any screen, regained a little later.
    if (Chance(0.002)) {
      Simple(t, K::Focus, false);
      Simple(t + Uniform(3, 60), K::Focus, true);
      if (form.ScreenMode == smBattle) ++summary_.focusLostInBout;
      return;
    }
    switch (form.ScreenMode) {
      case smTitle:
        PlanTitle(t);
        break;
      case smLoadout:
        PlanLoadout(t, form);
        break;
      case smBattle:
        PlanBattle(t);
        break;
      default:
        break;
    }
  }

  void PlanTitle(int t) {
    inBout_ = false;
    if (Chance(0.3)) {  // wander the mouse, outside the end button
      ReplayEvent e;
      e.kind = K::MouseMove, e.x = Uniform(100, 639), e.y = Uniform(0, 479);
      Push(t + Uniform(0, 3), e);
      return;
    }
    if (Chance(0.1)) {
      Click(t + Uniform(1, 10), kConfig);
      return;
    }
    // The game menu, then one of its modes.
    int at = t + Uniform(2, 20);
    Click(at, kSingle);
    versusNext_ = Chance(0.5);
    Click(at + Uniform(3, 15), versusNext_ ? kStory : kTre);
  }

  void PlanLoadout(int t, TForm1& form) {
    (void)form;
    int at = t + Uniform(2, 8);
    TWeapon& edited = PlayMode == pmVersus && EnemySelecting ? EnemyPlayer.Weapon : MineWeapon;
    if (!pickedTarget_) {
      target_ = EnemySelecting ? kWeapons[Uniform(0, 7)] : kWeapons[nextWeapon_++ % 8];
      pickedTarget_ = true;
      wander_ = Uniform(0, 3);
    }
    if (Chance(0.02)) {  // back to the title now and then
      Click(at, kBack);
      ++summary_.loadoutBacks;
      pickedTarget_ = false;
      return;
    }
    if (wander_ > 0) {  // a few clicks of no purpose first
      --wander_;
      const Box* any[] = {&kPrev, &kNext, &kSword, &kMagic, &kKnife};
      Click(at, *any[Uniform(0, 4)]);
      return;
    }
    if (edited.Category != target_.category) {
      Click(at, target_.category == wcSword ? kSword : target_.category == wcMagic ? kMagic : kKnife);
      return;
    }
    if (edited.Index != target_.index) {
      Click(at, Chance(0.5) ? kNext : kPrev);
      return;
    }
    Click(at, kStart);
    pickedTarget_ = false;
  }

  void PlanBattle(int t) {
    if (!inBout_) {  // a new bout
      inBout_ = true;
      // One bout in three is fought to a result: player 1 presses on and
      // strikes until someone falls; the others are left early.
      toTheEnd_ = Chance(1.0 / 3);
      boutEnd_ = t + (toTheEnd_ ? 4000 : Uniform(200, 1500));
      overSeenAt_ = 0;
      ++summary_.bouts[PlayMode == pmVersus ? 2 : 1];
      if (Mine) summary_.weapons.insert(Form1->Bout.Records[0].Name);
      if (Enemy) summary_.weapons.insert(Form1->Bout.Records[1].Name);
    }
    if (BoutOver && overSeenAt_ == 0) {
      overSeenAt_ = t;
      ++summary_.boutsOver;
    }
    bool leave = t >= boutEnd_ || (overSeenAt_ && t >= overSeenAt_ + 60);
    if (leave) {
      for (const std::string& k : held_) Push(t, Key(k, false));
      held_.clear();
      // Space leaves a result; Escape leaves in any case, so the two copies
      // of the game meet again on the title even if their bouts differ.
      if (overSeenAt_ && Chance(0.5)) {
        Push(t, Key("Space", true));
        Push(t + 1, Key("Space", false));
      }
      Push(t + 3, Key("Escape", true));
      Push(t + 4, Key("Escape", false));
      Push(t + 10, ReplayEvent{});  // a pause (a quit-free no-op is filtered below)
      inBout_ = false;
      return;
    }
    // Player 1: press or release a key.
    if (toTheEnd_ && !overSeenAt_ && Mine && Enemy) {
      // Keep at striking distance, then strike.
      const double gap = Enemy->X - Mine->X;
      Hold(t, "Right", gap > strikeFar_);
      Hold(t, "Left", gap < strikeNear_);
      if (gap >= strikeNear_ && gap <= strikeFar_ && t % 12 == 0)
        Push(t, Key("Z", true)), Push(t + 1, Key("Z", false));
    } else if (Chance(0.3)) {
      std::string k = kBattleKeys[Uniform(0, 5)];
      bool down = !held_.count(k);
      if (down)
        held_.insert(k);
      else
        held_.erase(k);
      Push(t, Key(k, down));
    }
    // The pad: attach, detach, stick and buttons.
    if (Chance(0.004)) {
      Simple(t, padOn_ ? K::PadDetach : K::PadAttach);
      (padOn_ ? summary_.padDetachedInBout : summary_.padAttachedInBout)++;
      padOn_ = !padOn_;
    } else if (padOn_ && Chance(0.2)) {
      ReplayEvent e;
      if (Chance(0.6)) {
        static const int kValues[] = {-32768, -20000, 0, 0, 20000, 32767};
        e.kind = K::PadAxis, e.index = Uniform(0, 1), e.value = kValues[Uniform(0, 5)];
      } else {
        e.kind = K::PadButton, e.index = Uniform(0, 3), e.down = Chance(0.5);
      }
      Push(t, e);
    }
    if (pending_.empty()) Push(t + 1, ReplayEvent{});
  }

  std::mt19937 rng_;
  SoakSummary& summary_;
  std::deque<ReplayEvent> pending_;
  std::set<std::string> held_;
  int tick_ = 0;
  bool versusNext_ = false;
  bool pickedTarget_ = false;
  Choice target_{wcSword, 0};
  int nextWeapon_ = 0, wander_ = 0;
  bool inBout_ = false, padOn_ = false, toTheEnd_ = false;
  int boutEnd_ = 0, overSeenAt_ = 0;
  double strikeNear_ = 40, strikeFar_ = 90;
};

// A pause marker: the default event (Quit with tick set by Push) is never
// written; it only holds the plan until its tick.
bool IsPause(const ReplayEvent& e) {
  return e.kind == K::Quit;
}

}  // namespace

std::string MakeSoakReplay(uint32_t seed, int ticks, SoakSummary* summary) {
  SoakSummary local;
  SoakSummary& s = summary ? *summary : local;
  Game game;
  Wanderer wanderer(seed, s);
  std::string out = "# soak: seed " + std::to_string(seed) + ", " + std::to_string(ticks) + " ticks\n";
  game.Start();
  for (int t = 1; t <= ticks && !game.Closed(); ++t) {
    for (const ReplayEvent& e : wanderer.Next(t, game.Form())) {
      if (IsPause(e)) continue;
      out += FormatReplayEvent(e) + "\n";
      game.Apply(e);
    }
    game.Tick();
  }
  return out;
}

}  // namespace varnel::soak
