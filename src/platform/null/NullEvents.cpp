/*
 * Feeds replayed events to the game through an ordinary event queue. Deliver translates one
 * ReplayEvent into one PlatformEvent and appends it at the back, while Poll takes from the front,
 * so events come out in the order they went in. Keys arrive by name only, and a fixed table
 * supplies the two numeric codes that go with each name.
 */
#include "platform/null/NullEvents.h"

#include <map>

#include "platform/ReplayEvent.h"

namespace varnel::platform {
namespace {

struct Codes {
  int dik, vk;
};

// The keys tests press, by their key names.
const std::map<std::string, Codes>& KeyTable() {
  // Built on the first call and kept until the program ends, so iterators into it stay valid
  // between the two calls Deliver makes.
  static const std::map<std::string, Codes> table = {
      {"Left", {0xCB, 0x25}},     {"Right", {0xCD, 0x27}},    {"Up", {0xC8, 0x26}},       {"Down", {0xD0, 0x28}},
      {"Z", {0x2C, 0x5A}},        {"X", {0x2D, 0x58}},        {"C", {0x2E, 0x43}},        {"A", {0x1E, 0x41}},
      {"S", {0x1F, 0x53}},        {"D", {0x20, 0x44}},        {"Space", {0x39, 0x20}},    {"Escape", {0x01, 0x1B}},
      {"Return", {0x1C, 0x0D}},   {"Backspace", {0x0E, 0x08}}, {"Delete", {0xD3, 0x2E}},  {"Home", {0xC7, 0x24}},
      {"End", {0xCF, 0x23}},      {"Keypad 8", {0x48, 0x68}}, {"Keypad 2", {0x50, 0x62}}, {"Keypad 4", {0x4B, 0x64}},
      {"Keypad 6", {0x4D, 0x66}}, {"Keypad 7", {0x47, 0x67}}, {"Keypad 9", {0x49, 0x69}}, {"Keypad 1", {0x4F, 0x61}},
      {"Keypad 3", {0x51, 0x63}},
  };
  return table;
}

}  // namespace

bool NullEvents::Poll(PlatformEvent& event) {
  // With nothing queued the caller's event is left as it was.
  if (queue.empty()) return false;
  event = queue.front();
  queue.pop_front();
  return true;
}

void NullEvents::Deliver(const ReplayEvent& r) {
  using K = ReplayEvent::Kind;
  using T = PlatformEvent::Type;
  PlatformEvent e;
  switch (r.kind) {
    case K::Key: {
      e.type = r.down ? T::KeyDown : T::KeyUp;
      e.keyName = r.keyName;
      auto it = KeyTable().find(r.keyName);
      // A key that is not in the table is still delivered with its name; its codes keep
      // PlatformEvent's defaults.
      if (it != KeyTable().end()) e.dik = it->second.dik, e.vk = it->second.vk;
      break;
    }
    case K::Text: e.type = T::Text, e.text = r.text; break;
    case K::MouseMove: e.type = T::MouseMove, e.x = r.x, e.y = r.y; break;
    case K::MouseButton:
      e.type = r.down ? T::MouseDown : T::MouseUp, e.button = r.button, e.x = r.x, e.y = r.y;
      break;
    case K::PadAttach: e.type = T::PadAttach; break;
    case K::PadDetach: e.type = T::PadDetach; break;
    case K::PadAxis: e.type = T::PadAxis, e.index = r.index, e.value = r.value; break;
    case K::PadButton: e.type = r.down ? T::PadButtonDown : T::PadButtonUp, e.index = r.index; break;
    // Focus has no flag of its own: down means gained, and its absence lost.
    case K::Focus: e.type = r.down ? T::FocusGained : T::FocusLost; break;
    case K::Quit: e.type = T::Quit; break;
  }
  queue.push_back(e);
}

}  // namespace varnel::platform
