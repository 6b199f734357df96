#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "input/ControlSource.h"
#include "input/PlayerBindings.h"
#include "platform/Platform.h"

namespace varnel {

class TDDIDEX;

// Between settings.ini and the players' sources: the setting names of each
// player's device and bindings, and the source a player's settings make.
// Players are 0 (player 1) and 1 (player 2).

// "player1.device", "player2.jump", "player1.pad_left": the key of one
// player setting; action -1 names the device.
std::string PlayerSettingKey(int player, int action, bool pad = false);
// The bindings a player's settings hold.
PlayerBindings BindingsOf(const Settings& settings, int player);
// Writes one action's keys or pad controls back.
void SetKeys(Settings& settings, int player, int action, const std::vector<int>& keys);
void SetPadControls(Settings& settings, int player, int action,
                    const std::vector<platform::PadControl>& controls);

// The source a player's device setting asks for: the keyboard with its key
// map, the first pad through the pad component (the default of player 2),
// a pad by name through the controller backend, or nothing.
std::unique_ptr<ControlSource> MakeControlSource(const Settings& settings, int player,
                                                 const platform::Platform& platform, const TDDIDEX& pad);

}  // namespace varnel
