/*
 * Spells a pad control as text and parses it back, in the common layout's names or as numbered raw
 * controls. When writing buttons and axes, `raw` picks the spelling; when parsing, the form that
 * matched sets it, and hats come back raw. Matching is case-sensitive.
 */
#include "input/PadControlNames.h"

#include <charconv>

namespace varnel {
namespace {

using platform::PadControl;
using Kind = PadControl::Kind;

constexpr const char* kHatNames[] = {"up", "right", "down", "left"};

// Accepts only decimal digits with a value up to 255; "", "3x", "-1" and "256" fail and leave
// `index` untouched.
bool ReadIndex(std::string_view digits, uint8_t& index) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || value > 255)
    return false;
  index = static_cast<uint8_t>(value);
  return true;
}

}  // namespace

std::string PadControlName(const PadControl& c) {
  const std::string sign = c.kind == Kind::AxisMinus ? "-" : "+";
  const int i = c.index;
  switch (c.kind) {
    case Kind::None:
      return "";
    case Kind::Button:
      if (c.raw) return "button" + std::to_string(i);
      return i < platform::kPadButtonCount ? platform::kPadButtonNames[i] : "";
    case Kind::AxisMinus:
    case Kind::AxisPlus:
      if (c.raw) return "axis" + std::to_string(i) + sign;
      return i < platform::kPadAxisCount ? platform::kPadAxisNames[i] + sign : "";
    default:
      // Relies on the four hat kinds following HatUp in the order of kHatNames: index 0 with kind
      // HatUp + 1 gives "hat0right".
      return "hat" + std::to_string(i) + kHatNames[static_cast<int>(c.kind) - static_cast<int>(Kind::HatUp)];
  }
}

std::optional<PadControl> PadControlFromName(std::string_view name) {
  for (int i = 0; i < platform::kPadButtonCount; ++i)
    if (name == platform::kPadButtonNames[i]) return PadControl{Kind::Button, static_cast<uint8_t>(i), false};
  // The last character gives the direction and the rest names the axis: "leftx-" matches a common
  // name, while "axis1-" falls through to raw axis 1.
  if (name.size() > 1 && (name.back() == '-' || name.back() == '+')) {
    const Kind kind = name.back() == '-' ? Kind::AxisMinus : Kind::AxisPlus;
    std::string_view stem = name.substr(0, name.size() - 1);
    for (int i = 0; i < platform::kPadAxisCount; ++i)
      if (stem == platform::kPadAxisNames[i]) return PadControl{kind, static_cast<uint8_t>(i), false};
    uint8_t index = 0;
    if (stem.starts_with("axis") && ReadIndex(stem.substr(4), index)) return PadControl{kind, index, true};
    return std::nullopt;
  }
  uint8_t index = 0;
  if (name.starts_with("button") && ReadIndex(name.substr(6), index))
    return PadControl{Kind::Button, index, true};
  if (name.starts_with("hat")) {
    for (int d = 0; d < 4; ++d) {
      std::string_view dir = kHatNames[d];
      // Needs at least one character between "hat" and the direction: "hat0up" has 6 against 3 + 2
      // and passes, "hatup" has 5 and doesn't.
      if (name.size() > 3 + dir.size() && name.ends_with(dir) &&
          ReadIndex(name.substr(3, name.size() - 3 - dir.size()), index))
        return PadControl{static_cast<Kind>(static_cast<int>(Kind::HatUp) + d), index, true};
    }
  }
  return std::nullopt;
}

}  // namespace varnel
