/*
 * Turns replay text into events and events back into replay text. ParseReplay cuts the text into
 * lines, reads the tick and leaves the remainder to ParseEvent, which picks the form by the first
 * word after it. FormatReplayEvent writes the same forms, so a change to one side needs the
 * matching change in the other. The first bad line ends the parse and no events are returned, not
 * even those read before it.
 */
#include "app/ReplayScript.h"

#include <charconv>
#include <sstream>

namespace varnel {
namespace {

// Accepts a word only if all of it is a decimal number within lo..hi, so "12x" and "+5" both fail.
// The range is checked on the long, before the cast to int could cut it, and out keeps its old
// value on failure.
bool ParseInt(std::string_view s, int& out, long lo, long hi) {
  long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    // Blanks at the end of the line leave i and j equal, and no empty word is added. The views
    // point into the caller's text and must not outlive it.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Parses the words after the tick; returns an error text or empty.
std::string ParseEvent(std::string_view rest, const std::vector<std::string_view>& w, ReplayEvent& e) {
  using K = ReplayEvent::Kind;
  if (w.empty()) return "missing event";
  std::string_view verb = w[0];
  if (verb == "key") {
    if (w.size() < 3) return "expected: key KEYNAME down|up";
    std::string_view state = w.back();
    if (state != "down" && state != "up") return "expected down or up after the key name";
    // The name is everything between "key" and the state; it may hold blanks
    // and may be quoted.
    size_t start = rest.find("key") + 3;
    // Searching from the end finds the state word itself, even when the key name also contains
    // "down" or "up".
    size_t end = rest.rfind(state);
    std::string_view name = rest.substr(start, end - start);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    // Only one pair of quotes is taken off, after the outer blanks are trimmed, so blanks inside
    // the quotes stay part of the name.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (name.empty()) return "missing key name";
    e.kind = K::Key;
    e.keyName = std::string(name);
    e.down = state == "down";
    return {};
  }
  if (verb == "text") {
    size_t at = rest.find("text") + 4;
    // Just one blank separates the verb from the text; further ones belong to it, so "text  hi"
    // gives " hi". This is why the raw remainder is used and not the split words.
    if (at < rest.size() && rest[at] == ' ') ++at;
    if (at >= rest.size()) return "missing text";
    e.kind = K::Text;
    e.text = std::string(rest.substr(at));
    return {};
  }
  if (verb == "mouse") {
    if (w.size() == 4 && w[1] == "move") {
      e.kind = K::MouseMove;
      if (!ParseInt(w[2], e.x, -100000, 100000) || !ParseInt(w[3], e.y, -100000, 100000))
        return "bad mouse position";
      return {};
    }
    if (w.size() == 5 && (w[1] == "down" || w[1] == "up")) {
      e.kind = K::MouseButton;
      e.down = w[1] == "down";
      if (w[2] == "left") e.button = ReplayEvent::Left;
      else if (w[2] == "right") e.button = ReplayEvent::Right;
      else if (w[2] == "middle") e.button = ReplayEvent::Middle;
      else return "expected left, right or middle";
      if (!ParseInt(w[3], e.x, -100000, 100000) || !ParseInt(w[4], e.y, -100000, 100000))
        return "bad mouse position";
      return {};
    }
    return "expected: mouse move X Y, or mouse down|up left|right|middle X Y";
  }
  if (verb == "pad") {
    // The comma sets the kind first and then returns the empty string, which means success.
    if (w.size() == 2 && w[1] == "attach") return e.kind = K::PadAttach, std::string{};
    if (w.size() == 2 && w[1] == "detach") return e.kind = K::PadDetach, std::string{};
    if (w.size() == 4 && w[1] == "axis") {
      e.kind = K::PadAxis;
      if (!ParseInt(w[2], e.index, 0, kReplayPadAxes - 1)) return "bad axis index";
      if (!ParseInt(w[3], e.value, -32768, 32767)) return "axis value must be -32768..32767";
      return {};
    }
    if (w.size() == 4 && w[1] == "button") {
      e.kind = K::PadButton;
      if (!ParseInt(w[2], e.index, 0, 31)) return "bad button index";
      if (w[3] != "down" && w[3] != "up") return "expected down or up";
      e.down = w[3] == "down";
      return {};
    }
    return "expected: pad attach, pad detach, pad axis I VALUE, or pad button I down|up";
  }
  if (verb == "focus") {
    if (w.size() != 2 || (w[1] != "lost" && w[1] != "gained")) return "expected: focus lost|gained";
    e.kind = K::Focus;
    e.down = w[1] == "gained";
    return {};
  }
  if (verb == "quit") {
    if (w.size() != 1) return "quit takes no arguments";
    e.kind = K::Quit;
    return {};
  }
  return "unknown event \"" + std::string(verb) + "\"";
}

}  // namespace

std::optional<std::vector<ReplayEvent>> ParseReplay(std::string_view text, std::string* error) {
  std::vector<ReplayEvent> events;
  int lineNo = 0;
  size_t pos = 0;
  int lastTick = 0;
  // Editors that write a byte-order mark put it before the first line.
  if (text.starts_with("\xEF\xBB\xBF")) pos = 3;
  // A position equal to the size still counts as a line, and the last line moves pos to size + 1
  // to end the loop. The text "a\n" therefore gives "a" and then an empty line, which is skipped.
  // Empty input gives an empty list, not an error.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // Files with CRLF line ends would otherwise carry the '\r' into a text event or the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> w = Words(line);
    if (w.empty() || w[0].front() == '#') continue;
    auto fail = [&](const std::string& why) {
      if (error) *error = "replay line " + std::to_string(lineNo) + ": " + why + ": " + std::string(line);
      return std::nullopt;
    };
    ReplayEvent e;
    if (!ParseInt(w[0], e.tick, 0, 2'000'000'000)) return fail("expected a tick number");
    // Equal ticks are allowed, so several events can share one tick and keep the order of their
    // lines.
    if (e.tick < lastTick) return fail("ticks must not go backwards");
    lastTick = e.tick;
    // Only blanks can stand before the tick, so the first match is the tick itself.
    size_t restAt = line.find(w[0]) + w[0].size();
    std::string_view rest = line.substr(restAt);
    std::string why = ParseEvent(rest, std::vector<std::string_view>(w.begin() + 1, w.end()), e);
    if (!why.empty()) return fail(why);
    events.push_back(std::move(e));
  }
  return events;
}

std::string FormatReplayEvent(const ReplayEvent& e) {
  using K = ReplayEvent::Kind;
  // Indexed by e.button, so the order must follow the values of ReplayEvent::Left, Right and
  // Middle.
  static const char* kButtons[] = {"left", "right", "middle"};
  std::ostringstream s;
  s << e.tick << ' ';
  switch (e.kind) {
    case K::Key: {
      // Quotes protect blanks at the ends of a name, which the parser would trim. A name that
      // starts with a quote is wrapped once more, since the parser strips one pair: the name "a"
      // with its own quotes is written as ""a"" and comes back whole. The name must not be empty,
      // because front() is read.
      bool quote = e.keyName.find_first_of(" \t") != std::string::npos || e.keyName == "down" ||
                   e.keyName == "up" || e.keyName.front() == '"';
      s << "key " << (quote ? "\"" + e.keyName + "\"" : e.keyName) << (e.down ? " down" : " up");
      break;
    }
    // Written as it is, so the text must hold no line break: the parser would take what follows as
    // a new line.
    case K::Text: s << "text " << e.text; break;
    case K::MouseMove: s << "mouse move " << e.x << ' ' << e.y; break;
    case K::MouseButton:
      s << "mouse " << (e.down ? "down " : "up ") << kButtons[e.button] << ' ' << e.x << ' ' << e.y;
      break;
    case K::PadAttach: s << "pad attach"; break;
    case K::PadDetach: s << "pad detach"; break;
    case K::PadAxis: s << "pad axis " << e.index << ' ' << e.value; break;
    case K::PadButton: s << "pad button " << e.index << (e.down ? " down" : " up"); break;
    case K::Focus: s << "focus " << (e.down ? "gained" : "lost"); break;
    case K::Quit: s << "quit"; break;
  }
  return s.str();
}

}  // namespace varnel
