#include "app/SettingSpecs.h"

#include <charconv>

#include "input/KeyNames.h"
#include "input/PadControlNames.h"

namespace varnel {
namespace {

bool KeyList(std::string_view value) {
  for (const std::string& item : SplitSettingList(value))
    if (KeyFromName(item) == 0) return false;
  return true;
}

bool PadList(std::string_view value) {
  for (const std::string& item : SplitSettingList(value))
    if (!PadControlFromName(item)) return false;
  return true;
}

// A host name is at most 253 bytes; with brackets and a port an address
// stays under 256.
bool Address(std::string_view value) {
  return value.size() < 256;
}

// "keyboard", "pad" (the first pad, as the pad component reads it),
// "pad:NAME" (a pad by its name) or "none".
bool Device(std::string_view value) {
  return value == "keyboard" || value == "pad" || value == "none" ||
         (value.starts_with("pad:") && value.size() > 4);
}

// A name of one line, as the settings page's box and the online handshake
// take it: no control characters, at most 64 bytes.
bool PlainName(std::string_view value) {
  if (value.size() > 64) return false;
  for (char c : value)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

void AddPlayer(std::vector<SettingSpec>& specs, int player, const char* device, const char* const keys[6]) {
  static const char* const kActions[6] = {"left", "right", "up", "down", "jump", "attack"};
  // The common layout: the pad's cross or left stick, B jumps, A attacks.
  static const char* const kPad[6] = {
      "dpleft, leftx-", "dpright, leftx+", "dpup, lefty-", "dpdown, lefty+", "b", "a"};
  const std::string section = "player" + std::to_string(player) + ".";
  specs.push_back(SettingSpec::Text(section + "device", device, Device));
  for (int a = 0; a < 6; ++a) specs.push_back(SettingSpec::Text(section + kActions[a], keys[a], KeyList));
  for (int a = 0; a < 6; ++a)
    specs.push_back(SettingSpec::Text(section + "pad_" + kActions[a], kPad[a], PadList));
}

std::vector<SettingSpec> MakeSpecs() {
  std::vector<SettingSpec> specs;
  specs.push_back(SettingSpec::Integer("audio.music", 100, 0, 100, 10));
  specs.push_back(SettingSpec::Integer("audio.cues", 100, 0, 100, 10));
  static const char* const kPlayer1[6] = {
      "Left, Keypad 4", "Right, Keypad 6", "Up, Keypad 8", "Down, Keypad 2", "X", "Z"};
  // Player 2's keys when it is set to the keyboard: the second layout.
  static const char* const kPlayer2[6] = {"A", "D", "W", "S", "G", "F"};
  AddPlayer(specs, 1, "keyboard", kPlayer1);
  AddPlayer(specs, 2, "pad", kPlayer2);
  // Options of other sections join here, each one row.
  specs.push_back(SettingSpec::Choice("display.language", "ja", {"ja", "en"}));
  specs.push_back(SettingSpec::Choice("display.player2_colours", "same", {"same", "own"}));
  // Read before the window opens, so a change counts from the next start.
  specs.push_back(SettingSpec::Choice("display.scale", "1", {"1", "2", "3", "4", "auto"}));
  // The settings page's check box, kept by its save button; the game starts
  // in full screen when it was left so.
  specs.push_back(SettingSpec::Choice("display.full_screen", "off", {"off", "on"}));
  // The settings page's name; empty: the name in save.dat.
  specs.push_back(SettingSpec::Text("player.name", "", PlainName));
  // The match rules the loadout shows: a single bout (the game as it always
  // was), or best of three or five rounds, each on a clock of 60 or 99 s.
  specs.push_back(SettingSpec::Choice("match.rounds", "single", {"single", "3", "5"}));
  specs.push_back(SettingSpec::Choice("match.timer", "99", {"99", "60"}));
  // The online page's boxes as the player last hosted or joined with them.
  specs.push_back(SettingSpec::Text("online.address", "", Address));
  specs.push_back(SettingSpec::Integer("online.port", 7650, 1, 65535, 1));
  specs.push_back(SettingSpec::Integer("online.delay", 1, 0, 4, 1));
  // Seconds a match waits for a side it no longer hears before it ends.
  specs.push_back(SettingSpec::Integer("online.wait", 10, 3, 30, 1));
  // The lobby for rooms by code, ADDR:PORT; empty: none.
  specs.push_back(SettingSpec::Text("online.lobby", "", nullptr));
  return specs;
}

}  // namespace

SettingSpec SettingSpec::Integer(std::string key, int value, int minimum, int maximum, int step) {
  SettingSpec s;
  s.key = std::move(key);
  s.kind = Kind::Integer;
  s.defaultValue = std::to_string(value);
  s.minimum = minimum, s.maximum = maximum, s.step = step;
  return s;
}

SettingSpec SettingSpec::Choice(std::string key, std::string value, std::vector<std::string> choices) {
  SettingSpec s;
  s.key = std::move(key);
  s.kind = Kind::Choice;
  s.defaultValue = std::move(value);
  s.choices = std::move(choices);
  return s;
}

SettingSpec SettingSpec::Text(std::string key, std::string value, bool (*valid)(std::string_view)) {
  SettingSpec s;
  s.key = std::move(key);
  s.kind = Kind::Text;
  s.defaultValue = std::move(value);
  s.valid = valid;
  return s;
}

bool SettingSpec::Accepts(std::string_view value) const {
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  switch (kind) {
    case Kind::Integer: {
      int n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      return ec == std::errc() && end == value.data() + value.size() && n >= minimum && n <= maximum &&
             (n - minimum) % step == 0;
    }
    case Kind::Choice:
      for (const std::string& c : choices)
        if (c == value) return true;
      return false;
    case Kind::Text:
      return !valid || valid(value);
  }
  return false;
}

const std::vector<SettingSpec>& SettingSpecs() {
  static const std::vector<SettingSpec> specs = MakeSpecs();
  return specs;
}

const SettingSpec* FindSettingSpec(std::string_view key) {
  for (const SettingSpec& s : SettingSpecs())
    if (s.key == key) return &s;
  return nullptr;
}

std::vector<std::string> SplitSettingList(std::string_view value) {
  std::vector<std::string> items;
  while (!value.empty()) {
    // The separator is ", "; a lone "," is a key of its own.
    size_t at = value.find(", ", value.front() == ',' ? 1 : 0);
    std::string_view item = value.substr(0, at);
    if (!item.empty()) items.emplace_back(item);
    if (at == std::string_view::npos) break;
    value.remove_prefix(at + 2);
  }
  return items;
}

std::string JoinSettingList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += ", ";
    out += item;
  }
  return out;
}

}  // namespace varnel
