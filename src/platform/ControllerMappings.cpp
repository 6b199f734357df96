/*
 * Picks out of a text of game pad mappings the lines that fit this system, and explains in one
 * sentence what was left out. Sift cuts the text into lines and has WellFormed check each one's
 * shape, which in turn asks Element and Binding about every control it maps. Lines that pass are
 * matched against the wanted system, then reduced to one per pad, then held to a maximum. Each
 * stage counts what it turns away, and Report words those counters, so it is of use only on a
 * result of Sift.
 */
#include "platform/ControllerMappings.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/ControllerBackend.h"

namespace varnel::platform {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool Hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool Digits(std::string_view s) {
  // The length limit comes first, so at most three digits pass and the number never needs
  // converting.
  return !s.empty() && s.size() <= 3 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A control of the pad: b3, a1, a1~, +a1, -a1, h0.4.
bool Binding(std::string_view v) {
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) v.remove_prefix(1);
  // A kind letter and at least one more character must remain after the sign, which also keeps
  // front() off an empty view.
  if (v.size() < 2) return false;
  const char kind = v.front();
  v.remove_prefix(1);
  if (kind == 'b') return Digits(v);
  if (kind == 'a') {
    // For "a~" nothing is left after this, and Digits refuses the empty rest.
    if (!v.empty() && v.back() == '~') v.remove_suffix(1);
    return Digits(v);
  }
  if (kind == 'h') {
    // "h0.4" splits into "0" and "4"; in "h0.4.1" the second part is "4.1", which is refused.
    const size_t dot = v.find('.');
    return dot != std::string_view::npos && Digits(v.substr(0, dot)) && Digits(v.substr(dot + 1));
  }
  return false;
}

// An element name of the common layout, optionally a half axis (+leftx).
bool Element(std::string_view e) {
  // Beyond the game's own buttons and axes, the layout's others.
  static constexpr std::string_view kOthers[] = {"misc1",   "misc2",   "misc3",   "misc4",
                                                 "misc5",   "misc6",   "paddle1", "paddle2",
                                                 "paddle3", "paddle4", "touchpad"};
  if (!e.empty() && (e.front() == '+' || e.front() == '-')) e.remove_prefix(1);
  // Since e is a string_view, the tables of C strings are compared by text, not by pointer.
  auto named = [e](const auto& names) {
    return std::find(std::begin(names), std::end(names), e) != std::end(names);
  };
  return named(kPadButtonNames) || named(kPadAxisNames) || named(kOthers);
}

// Whether a line is a mapping, and its system ("" when it names none).
bool WellFormed(std::string_view line, std::string_view& system) {
  system = {};
  const size_t guidEnd = line.find(',');
  // The position is tested first, so a line shorter than 32 characters never reaches the range of
  // 32.
  if (guidEnd != 32 || !std::all_of(line.begin(), line.begin() + 32, Hex)) return false;
  line.remove_prefix(33);
  const size_t nameEnd = line.find(',');
  if (nameEnd == 0 || nameEnd == std::string_view::npos) return false;
  // The cast matters where char is signed: bytes of a UTF-8 name would be negative there and count
  // as control characters.
  for (char c : line.substr(0, nameEnd))
    if (static_cast<unsigned char>(c) < 0x20) return false;
  line.remove_prefix(nameEnd + 1);
  size_t elements = 0;
  while (!line.empty()) {
    const size_t end = line.find(',');
    const std::string_view field = line.substr(0, end);
    // Adding 1 to npos would give 0, remove nothing and loop for ever.
    line.remove_prefix(end == std::string_view::npos ? line.size() : end + 1);
    if (field.empty()) {
      // "a:b0,," gets here with nothing left and is accepted, while "a:b0,,b:b1" is refused.
      if (!line.empty()) return false;  // only the last may be empty
      break;
    }
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view key = field.substr(0, colon), value = field.substr(colon + 1);
    if (key == "platform") {
      if (value.empty()) return false;
      system = value;
    } else if (key == "crc" || key == "hint" || key == "sdk>=" || key == "sdk<=") {
      // Conditions the pad layer checks itself.
    } else if (Element(key) && Binding(value)) {
      ++elements;
    } else {
      return false;
    }
  }
  // A line with a system but no control mapped is no mapping.
  return elements > 0;
}

}  // namespace

ControllerMappings ControllerMappings::Sift(std::string_view text, std::string_view system) {
  ControllerMappings out;
  struct Line {
    std::string_view text, guid;
  };
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank lines and comments count too, so the number reported is the line's place in the text,
    // from 1.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::string_view named;
    if (!WellFormed(line, named)) {
      if (out.malformed++ == 0) out.firstMalformedLine = number;
      continue;
    }
    // The pad layer compares systems without regard to case.
    const bool ours =
        named.size() == system.size() &&
        std::equal(named.begin(), named.end(), system.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    // A line that names no system counts as another's, unless the caller's is empty too.
    if (!ours) {
      ++out.otherSystems;
      continue;
    }
    lines.push_back({line, line.substr(0, 32)});
  }
  // The last line of each pad, kept where it stands.
  std::unordered_map<std::string_view, size_t> last;
  for (size_t i = 0; i < lines.size(); ++i) last[lines[i].guid] = i;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (last[lines[i].guid] != i) {
      ++out.repeated;
    } else if (out.kept.size() >= kMaxMappings) {
      ++out.overLimit;
    } else {
      out.kept.emplace_back(lines[i].text);
    }
  }
  return out;
}

std::string ControllerMappings::Report(const std::string& file) const {
  std::vector<std::string> parts;
  if (malformed)
    parts.push_back(std::to_string(malformed) + (malformed == 1 ? " line that is" : " lines that are") +
                    " no mapping (the first: line " + std::to_string(firstMalformedLine) + ")");
  if (repeated) parts.push_back(std::to_string(repeated) + " for a pad a later line maps again");
  if (overLimit)
    parts.push_back(std::to_string(overLimit) + " past the first " + std::to_string(kMaxMappings));
  // Lines for other systems alone are worth a message only when nothing was kept.
  if (parts.empty() && (!kept.empty() || otherSystems == 0)) return "";
  if (otherSystems) parts.push_back(std::to_string(otherSystems) + " for other systems");
  std::string line =
      file + ": " + std::to_string(kept.size()) + " pad mapping" + (kept.size() == 1 ? "" : "s") + " used";
  for (size_t i = 0; i < parts.size(); ++i) line += (i == 0 ? "; skipped " : ", ") + parts[i];
  return line;
}

}  // namespace varnel::platform
