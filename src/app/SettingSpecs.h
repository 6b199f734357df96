#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// What settings.ini may hold: every known setting with its kind, default and
// allowed values. A new option is one more row in SettingSpecs(); the file,
// its parser and the typed API take it from there.
struct SettingSpec {
  enum class Kind { Integer, Choice, Text };
  std::string key;  // "section.name", as the file groups it
  Kind kind = Kind::Text;
  std::string defaultValue;
  // Integer: the range and the step from the minimum.
  int minimum = 0, maximum = 0, step = 1;
  // Choice: the values allowed.
  std::vector<std::string> choices;
  // Text: whether a value is allowed (null: any single line).
  bool (*valid)(std::string_view value) = nullptr;

  bool Accepts(std::string_view value) const;

  // The rows of SettingSpecs().
  static SettingSpec Integer(std::string key, int value, int minimum, int maximum, int step);
  static SettingSpec Choice(std::string key, std::string value, std::vector<std::string> choices);
  static SettingSpec Text(std::string key, std::string value, bool (*valid)(std::string_view));
};

// Every known setting, grouped by section, in the order the file lists them.
const std::vector<SettingSpec>& SettingSpecs();
// The declaration of a key, or null.
const SettingSpec* FindSettingSpec(std::string_view key);

// Splits a list value ("Left, Keypad 4") into its items at ", "; a key name
// that ends in a comma ("Keypad ,") stays whole.
std::vector<std::string> SplitSettingList(std::string_view value);
std::string JoinSettingList(const std::vector<std::string>& items);

}  // namespace varnel
