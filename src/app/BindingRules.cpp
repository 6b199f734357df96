/*
 * Checks the key and pad bindings read from a file and takes back those that break a rule. Both
 * players' bindings are compared as lists of names, each with the line that set it, where 0 stands
 * for a default. CheckFileBindings asks LatestFault for one fault at a time, resets that setting
 * and asks again, because a reset can cause a new clash.
 */
#include "app/BindingRules.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "app/ControlsSetup.h"
#include "app/SettingSpecs.h"
#include "input/KeyNames.h"
#include "input/PadControlNames.h"
#include "training/TrainingTools.h"

namespace varnel {
namespace {

constexpr int kReservedKeys[] = {0x1B, 0x0D, 0x20, 'P', 'R'};
constexpr int kToolKeys[] = {
    TrainingTools::kHitBoxesKey, TrainingTools::kFrameDataKey, TrainingTools::kInputsKey,
    TrainingTools::kPauseKey,    TrainingTools::kAdvanceKey,   TrainingTools::kSaveKey,
    TrainingTools::kLoadKey,     TrainingTools::kRefillKey,    TrainingTools::kRecordKey,
    TrainingTools::kDummyKey,    TrainingTools::kReachKey,     TrainingTools::kHelpKey};

const char* const kActionNames[kActionCount] = {"walk left", "walk right", "up", "down", "jump", "attack"};

// One binding setting: a player's keys or pad controls of one action.
struct Binding {
  int player, action;
  bool pad;
  std::string Key() const { return PlayerSettingKey(player, action, pad); }
  std::string Who() const {
    return "player " + std::to_string(player + 1) + "'s " + kActionNames[action] + (pad ? " (pad)" : "");
  }
};

std::vector<Binding> AllBindings() {
  std::vector<Binding> all;
  for (int p = 0; p < 2; ++p)
    for (int a = 0; a < kActionCount; ++a)
      for (bool pad : {false, true}) all.push_back({p, a, pad});
  return all;
}

// The items of a binding as names, so keys and pad controls compare alike.
std::vector<std::string> Items(const Settings& s, const Binding& b) {
  // Names that match no key or control are dropped, so a binding holding only such names counts as
  // empty. The others go through their code and back, which gives one spelling to compare.
  std::vector<std::string> items;
  for (const std::string& name : SplitSettingList(s.Text(b.Key()))) {
    if (b.pad) {
      if (auto control = PadControlFromName(name)) items.push_back(PadControlName(*control));
    } else if (int vk = KeyFromName(name)) {
      items.push_back(KeyName(vk));
    }
  }
  return items;
}

struct Fault {
  std::string key, why;
};

// The fault of the latest line that breaks a rule, if any.
std::optional<Fault> LatestFault(const Settings& s, const std::map<std::string, int>& lines) {
  // A setting without a line gets 0, so it ranks before the lines of the file.
  auto lineOf = [&](const Binding& b) {
    auto it = lines.find(b.Key());
    return it == lines.end() ? 0 : it->second;
  };
  const std::vector<Binding> all = AllBindings();
  const bool bothKeyboards = s.Text("player1.device") == "keyboard" && s.Text("player2.device") == "keyboard";
  std::optional<Fault> latest;
  int latestLine = 0;
  auto found = [&](const Binding& b, const std::string& why) {
    // The strict comparison keeps the first fault found for a line and lets only a later line
    // replace it. A default, at 0, can't become the fault.
    if (lineOf(b) > latestLine) {
      latestLine = lineOf(b);
      latest = Fault{b.Key(), why};
    }
  };
  for (const Binding& b : all) {
    if (lineOf(b) == 0) continue;
    const std::vector<std::string> items = Items(s, b);
    if (items.empty()) {
      found(b, "an empty binding leaves " + b.Who() + " without a " + (b.pad ? "control" : "key"));
      continue;
    }
    for (const std::string& item : items) {
      // Pad controls get 0 here, which skips the test for the game's own keys.
      const int vk = b.pad ? 0 : KeyFromName(item);
      if (vk && (IsReservedKey(vk) || IsToolKey(vk))) {
        found(b, "\"" + item + "\" is a key the game itself uses");
        break;
      }
      // Another binding holding the item, set no later than this one.
      for (const Binding& other : all) {
        if (other.pad != b.pad || (other.player == b.player && other.action == b.action)) continue;
        // Players clash only over keys, and only when both use the keyboard; pad controls are
        // compared within one player.
        if (other.player != b.player && (b.pad || !bothKeyboards)) continue;
        if (lineOf(other) > lineOf(b)) continue;
        const std::vector<std::string> held = Items(s, other);
        if (std::find(held.begin(), held.end(), item) != held.end()) {
          found(b, "two actions on one " + std::string(b.pad ? "control" : "key") + ": \"" + item +
                       "\" is also " + other.Who());
          break;
        }
      }
    }
  }
  return latest;
}

}  // namespace

bool IsReservedKey(int vk) {
  return std::find(std::begin(kReservedKeys), std::end(kReservedKeys), vk) != std::end(kReservedKeys);
}

bool IsToolKey(int vk) {
  return std::find(std::begin(kToolKeys), std::end(kToolKeys), vk) != std::end(kToolKeys);
}

void CheckFileBindings(Settings& settings, const std::map<std::string, int>& lines,
                       const std::function<void(const std::string& key, const std::string& why)>& skip) {
  std::map<std::string, int> active = lines;
  while (std::optional<Fault> fault = LatestFault(settings, active)) {
    settings.Set(fault->key, FindSettingSpec(fault->key)->defaultValue);
    active.erase(fault->key);
    skip(fault->key, fault->why);
  }
}

}  // namespace varnel
