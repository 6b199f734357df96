#pragma once

#include <string>
#include <vector>

#include "app/Settings.h"
#include "platform/ControllerBackend.h"
#include "platform/PlatformEvent.h"

namespace varnel {

class TForm1;

// The controls page of the title's settings: each player's device (the
// keyboard, the first pad as the pad component reads it, a pad by name, or
// none) and bindings. A click on a binding waits for the key (or, for a pad
// by name, the pad control) that is to hold that action; Escape gives up.
// The page edits its own copy of the settings; Apply makes it the game's
// and writes settings.ini. What it refuses (a key the other player uses, a
// key the game itself uses) it says on its message line.
class ControlsPage {
 public:
  explicit ControlsPage(TForm1& form);

  // The page starts showing: the copy is taken from the game's settings.
  void Show();
  // A key went down; true when the page took it for a binding.
  bool KeyDown(const platform::PlatformEvent& event);
  // Each tick on the title: a pad control for a binding being set.
  void Tick();
  bool Waiting() const { return player_ >= 0; }
  const std::string& Message() const { return message_; }
  const Settings& Draft() const { return draft_; }

 private:
  void CycleDevice(int player);
  void BeginBinding(int player, int action);
  void BindKey(int vk);
  void BindPad(const platform::PadControl& control);
  void UseSecondKeyboard();
  void Apply();
  void Say(const std::string& message);
  void Refresh();
  std::string DeviceOf(int player) const;
  // The first key of `keys` the other player (on the keyboard) holds, or 0.
  int TakenByOther(int player, const std::vector<int>& keys) const;

  TForm1& form_;
  Settings draft_;
  std::string message_;
  // The binding waiting for its key or pad control (-1: none), and whether
  // a pad had nothing held since the wait began.
  int player_ = -1, action_ = -1;
  bool padArmed_ = false;
};

}  // namespace varnel
