/*
 * Turns a player's settings into the source of that player's controls, and edited bindings back
 * into settings. Both directions build their setting names through PlayerSettingKey, so what
 * SetKeys or SetPadControls stores is what BindingsOf looks up. MakeControlSource works from the
 * settings as they stand at the call.
 */
#include "app/ControlsSetup.h"

#include "app/SettingSpecs.h"
#include "input/ControllerSource.h"
#include "input/DdidexPadSource.h"
#include "input/KeyNames.h"
#include "input/KeyboardSource.h"
#include "input/PadControlNames.h"

namespace varnel {

// A negative action wins over pad; any other must be below kActionCount, as it indexes the table
// unchecked. Player 1, action 4 with pad gives "player2.pad_jump".
std::string PlayerSettingKey(int player, int action, bool pad) {
  static const char* const kActions[kActionCount] = {"left", "right", "up", "down", "jump", "attack"};
  std::string key = "player" + std::to_string(player + 1) + ".";
  if (action < 0) return key + "device";
  return key + (pad ? "pad_" : "") + kActions[action];
}

PlayerBindings BindingsOf(const Settings& settings, int player) {
  PlayerBindings b;
  for (int a = 0; a < kActionCount; ++a) {
    // A name for which KeyFromName gives 0 is dropped, so an action can end up with no keys.
    for (const std::string& name : SplitSettingList(settings.Text(PlayerSettingKey(player, a))))
      if (int vk = KeyFromName(name)) b.keys[a].push_back(vk);
    for (const std::string& name : SplitSettingList(settings.Text(PlayerSettingKey(player, a, true))))
      if (auto control = PadControlFromName(name)) b.pad[a].push_back(*control);
  }
  return b;
}

void SetKeys(Settings& settings, int player, int action, const std::vector<int>& keys) {
  std::vector<std::string> names;
  for (int vk : keys) names.push_back(KeyName(vk));
  settings.Set(PlayerSettingKey(player, action), JoinSettingList(names));
}

void SetPadControls(Settings& settings, int player, int action,
                    const std::vector<platform::PadControl>& controls) {
  std::vector<std::string> names;
  for (const platform::PadControl& c : controls) names.push_back(PadControlName(c));
  settings.Set(PlayerSettingKey(player, action, true), JoinSettingList(names));
}

std::unique_ptr<ControlSource> MakeControlSource(const Settings& settings, int player,
                                                 const platform::Platform& platform, const TDDIDEX& pad) {
  const std::string& device = settings.Text(PlayerSettingKey(player, -1));
  const PlayerBindings bindings = BindingsOf(settings, player);
  if (device == "keyboard")
    return std::make_unique<KeyboardSource>(platform.keyboard, platform.windowActive, bindings.keys);
  if (device == "pad") return std::make_unique<DdidexPadSource>(pad);
  // The prefix is cut off, so "pad:X" asks for "X". Without a controller backend this falls
  // through to the idle source, as an unknown device does.
  if (device.starts_with("pad:") && platform.controllers)
    return std::make_unique<ControllerSource>(*platform.controllers, device.substr(4), bindings.pad);
  return std::make_unique<IdleSource>();
}

}  // namespace varnel
