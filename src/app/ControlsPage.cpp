/*
 * Edits both players' devices and bindings on a draft of the settings, which reaches the game only
 * through Apply. Clicking a binding button makes the page wait for input: KeyDown then serves a
 * player on the keyboard, Tick one on a named pad. player_ and action_ hold the button that waits.
 * Handlers mostly finish through Say, which sets the message and redraws the captions from the
 * draft.
 */
#include "app/ControlsPage.h"

#include <algorithm>

#include "app/BindingRules.h"
#include "app/ControlsSetup.h"
#include "app/MainForm.h"
#include "app/TMenuPanel.h"
#include "input/KeyNames.h"
#include "input/PadControlNames.h"
#include "text/GameText.h"
#include "training/TrainingTools.h"

namespace varnel {
namespace {

// Player 2's second keyboard layout.
constexpr int kSecondKeyboard[kActionCount] = {'A', 'D', 'W', 'S', 'G', 'F'};

// How the first pad is read, which the page shows but does not change.
std::string FirstPadControl(int action) {
  static constexpr const char* kSign[] = {" -", " +"};
  // Actions 0 to 3 are axis directions and the rest buttons: action 3 is axis 1 with " +", action
  // 4 is button 1, action 5 is button 0.
  if (action >= 4) return TextWith(TextKey::PadButton, {action == 4 ? "1" : "0"});
  return TextWith(TextKey::PadAxis, {action < 2 ? "0" : "1"}) + kSign[action % 2];
}

std::string Quoted(int vk) {
  return TextWith(TextKey::QuotedKey, {KeyName(vk)});
}

// A key's name as short as a binding button needs it: "Keypad 4" is "KP4".
std::string Shown(int vk) {
  std::string name = KeyName(vk);
  return name.starts_with("Keypad ") ? "KP" + name.substr(7) : name;
}

}  // namespace

// The handlers keep `this`, so the page must stay in place for as long as the panel can call them.
ControlsPage::ControlsPage(TForm1& form) : form_(form) {
  TMenuPanel& panel = *form_.MenuMode;
  for (int p = 0; p < 2; ++p) {
    panel.DeviceButton[p]->OnClick = [this, p] { CycleDevice(p); };
    for (int a = 0; a < kActionCount; ++a)
      panel.BindButton[p][a]->OnClick = [this, p, a] { BeginBinding(p, a); };
  }
  panel.SecondKeyboardButton->OnClick = [this] { UseSecondKeyboard(); };
  panel.ApplyButton->OnClick = [this] { Apply(); };
  panel.ControlsBackButton->OnClick = [this] {
    form_.PlayCue(0);
    form_.MenuMode->SetActivePageIndex(1);
  };
  panel.ControlsSheet->OnShow = [this] { Show(); };
}

void ControlsPage::Show() {
  // Starting again from the form's settings drops changes that were not applied before the page
  // was left.
  draft_ = form_.Preferences;
  // -1 matches no player in Refresh, so no button is drawn as waiting. Setting player_ alone is
  // enough to end a wait elsewhere.
  player_ = action_ = -1;
  message_.clear();
  Refresh();
}

std::string ControlsPage::DeviceOf(int player) const {
  // Action -1 asks for the player's device setting instead of a binding.
  return draft_.Text(PlayerSettingKey(player, -1));
}

void ControlsPage::Say(const std::string& message) {
  message_ = message;
  Refresh();
}

// --- Devices ----------------------------------------------------------------------

void ControlsPage::CycleDevice(int player) {
  // Changing a device ends a wait, which was for input from the old one.
  player_ = -1;
  std::vector<std::string> devices = {"keyboard", "pad"};
  if (platform::ControllerBackend* pads = form_.Platform.controllers) {
    pads->Refresh();
    for (int i = 0; i < pads->Count(); ++i) {
      const std::string device = "pad:" + pads->Name(i);
      // Pads are told apart by name alone, so nameless ones are left out and two of the same name
      // give one entry.
      if (pads->Name(i).empty() || std::find(devices.begin(), devices.end(), device) != devices.end())
        continue;
      devices.push_back(device);
    }
  }
  const std::string current = DeviceOf(player);
  // A chosen pad that is not connected stays in the list, so the cycle can go on from it. "none"
  // is left to the line below, which would otherwise add it twice.
  if (std::find(devices.begin(), devices.end(), current) == devices.end() && current != "none")
    devices.push_back(current);
  devices.push_back("none");
  auto at = std::find(devices.begin(), devices.end(), current);
  // After the last entry it starts over: with one named pad the order is keyboard, pad, that pad,
  // none, keyboard.
  const std::string& next = at == devices.end() || at + 1 == devices.end() ? devices.front() : *(at + 1);
  draft_.Set(PlayerSettingKey(player, -1), next);
  Say("");
}

void ControlsPage::UseSecondKeyboard() {
  player_ = -1;
  std::vector<int> keys(std::begin(kSecondKeyboard), std::end(kSecondKeyboard));
  // Player 1's keys matter only while player 1 plays on the keyboard. The check comes before any
  // change, so a refusal leaves the draft as it was.
  if (DeviceOf(0) == "keyboard")
    if (int taken = TakenByOther(1, keys)) return Say(TextWith(TextKey::KeyUsedByPlayer1, {Quoted(taken)}));
  draft_.Set(PlayerSettingKey(1, -1), "keyboard");
  // The layout is in action order: A and D walk, W and S are up and down, G jumps and F attacks.
  // Each action's former keys are replaced.
  for (int a = 0; a < kActionCount; ++a) SetKeys(draft_, 1, a, {kSecondKeyboard[a]});
  Say(Text(TextKey::SecondKeyboardChosen));
}

// --- Bindings ---------------------------------------------------------------------

void ControlsPage::BeginBinding(int player, int action) {
  const std::string device = DeviceOf(player);
  // Only a pad chosen by name can be bound; plain "pad" has a fixed reading.
  if (device == "pad") return Say(Text(TextKey::FirstPadFixed));
  if (device == "none") return Say(Text(TextKey::ChooseDeviceFirst));
  player_ = player;
  action_ = action;
  // Makes Tick see the pad with nothing held before it takes a control, so one already held at the
  // click is not bound.
  padArmed_ = false;
  Say(Text(device == "keyboard" ? TextKey::PressKey : TextKey::PressPadButton));
}

// Returns the first of `keys` the other player holds, or 0 for none. It doesn't look at the other
// player's device; callers decide whether a shared key matters.
int ControlsPage::TakenByOther(int player, const std::vector<int>& keys) const {
  const PlayerBindings other = BindingsOf(draft_, 1 - player);
  for (int vk : keys)
    for (const std::vector<int>& held : other.keys)
      if (std::find(held.begin(), held.end(), vk) != held.end()) return vk;
  return 0;
}

bool ControlsPage::KeyDown(const platform::PlatformEvent& event) {
  if (!Waiting()) return false;
  // Tested before BindKey, so Escape cancels the wait instead of being refused as a reserved key.
  if (event.vk == 0x1B) {
    player_ = -1;
    Say("");
    return true;
  }
  if (DeviceOf(player_) == "keyboard") BindKey(event.vk);
  // While a pad control is awaited, other keys bind nothing but still count as handled.
  return true;
}

// Each refusal returns with player_ still set, so the page goes on waiting and another key can be
// tried at once.
void ControlsPage::BindKey(int vk) {
  if (KeyName(vk).empty()) return Say(Text(TextKey::KeyUnusable));
  // The rules settings.ini's bindings are read with too (BindingRules).
  if (IsReservedKey(vk)) return Say(TextWith(TextKey::KeyReserved, {Quoted(vk)}));
  if (IsToolKey(vk))
    return Say(
        TextWith(vk == TrainingTools::kHitBoxesKey ? TextKey::KeyTrainingAndOnline : TextKey::KeyTrainingTool,
                 {Quoted(vk)}));
  if (DeviceOf(1 - player_) == "keyboard" && TakenByOther(player_, {vk}))
    return Say(
        TextWith(player_ == 0 ? TextKey::KeyTakenByPlayer2 : TextKey::KeyTakenByPlayer1, {Quoted(vk)}));
  // A key moves from another action of the same player.
  PlayerBindings mine = BindingsOf(draft_, player_);
  // The pressed key becomes the only key of the waiting action and is taken from the others. An
  // action that loses its last key this way stays empty in the draft until Apply refuses it.
  for (int a = 0; a < kActionCount; ++a) {
    std::vector<int>& keys = mine.keys[a];
    keys.erase(std::remove(keys.begin(), keys.end(), vk), keys.end());
    SetKeys(draft_, player_, a, a == action_ ? std::vector<int>{vk} : keys);
  }
  player_ = -1;
  Say("");
}

void ControlsPage::Tick() {
  if (!Waiting() || !DeviceOf(player_).starts_with("pad:")) return;
  platform::ControllerBackend* pads = form_.Platform.controllers;
  if (!pads) return;
  pads->Refresh();
  // Cuts off the four characters of "pad:" to get the name the backend knows.
  const std::string name = DeviceOf(player_).substr(4);
  for (int i = 0; i < pads->Count(); ++i) {
    if (pads->Name(i) != name) continue;
    std::optional<platform::PadControl> held = pads->AnyHeld(i);
    if (!padArmed_) {
      // Armed once a tick finds nothing held; a control is taken on a later tick at the earliest.
      padArmed_ = !held;
    } else if (held) {
      BindPad(*held);
    }
    // Only the first pad of that name is read. If none has it, the wait simply goes on.
    return;
  }
}

// Moves a control as BindKey moves a key, but without asking about the other player, whose pad
// controls may be the same.
void ControlsPage::BindPad(const platform::PadControl& control) {
  PlayerBindings mine = BindingsOf(draft_, player_);
  for (int a = 0; a < kActionCount; ++a) {
    std::vector<platform::PadControl>& controls = mine.pad[a];
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
    SetPadControls(draft_, player_, a, a == action_ ? std::vector<platform::PadControl>{control} : controls);
  }
  player_ = -1;
  Say("");
}

// --- Applying ---------------------------------------------------------------------

void ControlsPage::Apply() {
  player_ = -1;
  // BindKey compares players only if the other is on the keyboard at that moment. A key shared
  // while player 2 was on a pad shows up here once player 2 goes back to the keyboard.
  if (DeviceOf(0) == "keyboard" && DeviceOf(1) == "keyboard") {
    std::vector<int> all;
    for (const std::vector<int>& keys : BindingsOf(draft_, 0).keys)
      all.insert(all.end(), keys.begin(), keys.end());
    if (int taken = TakenByOther(0, all)) return Say(TextWith(TextKey::KeyOnBothPlayers, {Quoted(taken)}));
  }
  // An action left without a key (its key moved to another) is not
  // applied: settings.ini's reading would skip it too (BindingRules).
  for (int p = 0; p < 2; ++p) {
    const std::string device = DeviceOf(p);
    // "pad" and "none" use no bindings from the draft, so empty ones don't hold up Apply.
    if (device != "keyboard" && !device.starts_with("pad:")) continue;
    const PlayerBindings b = BindingsOf(draft_, p);
    // The message finds the action's name by adding `a` to ActionLeft, so those text keys must
    // stay in action order.
    for (int a = 0; a < kActionCount; ++a)
      if (device == "keyboard" ? b.keys[a].empty() : b.pad[a].empty())
        return Say(TextWith(TextKey::ActionUnbound,
                            {std::to_string(p + 1), Text(static_cast<TextKey>(static_cast<int>(TextKey::ActionLeft) + a))}));
  }
  form_.PlayCue(0);
  // An unchanged draft is not committed.
  if (draft_ == form_.Preferences) return Say(Text(TextKey::ControlsUnchanged));
  std::string error;
  const bool saved = form_.CommitSettings(draft_, &error);
  Say(Text(saved ? TextKey::ControlsApplied : TextKey::ControlsAppliedNotSaved));
}

// --- Captions ---------------------------------------------------------------------

void ControlsPage::Refresh() {
  TMenuPanel& panel = *form_.MenuMode;
  panel.ControlsMessage->Caption = message_;
  for (int p = 0; p < 2; ++p) {
    const std::string device = DeviceOf(p);
    // A named pad falls through to the last case and shows its name without "pad:".
    panel.DeviceButton[p]->Caption = device == "keyboard" ? Text(TextKey::DeviceKeyboard)
                                     : device == "pad"    ? Text(TextKey::DeviceFirstPad)
                                     : device == "none"   ? Text(TextKey::DeviceNone)
                                                          : device.substr(4);
    const PlayerBindings b = BindingsOf(draft_, p);
    for (int a = 0; a < kActionCount; ++a) {
      std::string caption;
      if (p == player_ && a == action_) {
        caption = "…";
      } else if (device == "keyboard") {
        // Several keys are joined with a slash; an action without keys gets an empty caption.
        for (int vk : b.keys[a]) caption += (caption.empty() ? "" : "/") + Shown(vk);
      } else if (device == "pad") {
        caption = FirstPadControl(a);
      } else if (device != "none") {
        for (const platform::PadControl& c : b.pad[a])
          caption += (caption.empty() ? "" : "/") + PadControlName(c);
      } else {
        caption = "-";
      }
      panel.BindButton[p][a]->Caption = caption;
    }
  }
}

}  // namespace varnel
