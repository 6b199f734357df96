/*
 * Sits between the game and another event source, passing events through and writing down those
 * that have a replay form. Poll turns an event into a ReplayEvent with ToReplay and hands it to
 * Write, which formats it as one line; ClipboardText sends a paste down the same path as a Text
 * event. Both stamp the line with tick_, so SetTick has to be called before the events of a tick
 * are polled.
 */
#include "app/RecordingEvents.h"

#include "app/ReplayScript.h"

namespace varnel {
namespace {

using platform::PlatformEvent;

// The replay line of an event, or false for events a replay cannot carry.
bool ToReplay(const PlatformEvent& ev, ReplayEvent& e) {
  using T = PlatformEvent::Type;
  using K = ReplayEvent::Kind;
  switch (ev.type) {
    case T::KeyDown:
    case T::KeyUp:
      // The replay parser refuses a key line without a name, and one refused line fails the whole
      // file.
      if (ev.keyName.empty()) return false;
      e.kind = K::Key, e.keyName = ev.keyName, e.down = ev.type == T::KeyDown;
      return true;
    case T::Text:
      if (ev.text.empty()) return false;
      e.kind = K::Text, e.text = ev.text;
      return true;
    case T::MouseMove:
      e.kind = K::MouseMove, e.x = ev.x, e.y = ev.y;
      return true;
    case T::MouseDown:
    case T::MouseUp:
      e.kind = K::MouseButton, e.down = ev.type == T::MouseDown, e.button = ev.button, e.x = ev.x, e.y = ev.y;
      return true;
    case T::PadAttach:
      e.kind = K::PadAttach;
      return true;
    case T::PadDetach:
      e.kind = K::PadDetach;
      return true;
    case T::PadAxis:
      e.kind = K::PadAxis, e.index = ev.index, e.value = ev.value;
      return true;
    case T::PadButtonDown:
    case T::PadButtonUp:
      e.kind = K::PadButton, e.index = ev.index, e.down = ev.type == T::PadButtonDown;
      return true;
    case T::FocusLost:
    case T::FocusGained:
      e.kind = K::Focus, e.down = ev.type == T::FocusGained;
      return true;
    case T::Quit:
      e.kind = K::Quit;
      return true;
    default:
      return false;
  }
}

// A text line holds no line breaks; a single-line box keeps the first line anyway.
std::string FirstLine(const std::string& text) {
  // Without a line break the search gives npos and the whole text is kept; "ab\r\ncd" gives "ab".
  return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

RecordingEvents::RecordingEvents(platform::EventBackend& inner, const std::string& recordPath, bool replaying)
    : inner_(inner), out_(recordPath, "the recording"), replaying_(replaying) {}

void RecordingEvents::Write(const ReplayEvent& e) {
  if (out_.Open()) out_.WriteLine(FormatReplayEvent(e));
}

bool RecordingEvents::Poll(PlatformEvent& event) {
  if (!inner_.Poll(event)) return false;
  ReplayEvent e;
  e.tick = static_cast<int>(tick_);
  // The caller gets the event even when it has no replay form.
  if (ToReplay(event, e)) Write(e);
  return true;
}

std::string RecordingEvents::ClipboardText() {
  if (replaying_) return {};
  std::string text = inner_.ClipboardText();
  ReplayEvent e;
  e.tick = static_cast<int>(tick_);
  e.kind = ReplayEvent::Kind::Text;
  e.text = FirstLine(text);
  if (!e.text.empty()) Write(e);
  return text;
}

}  // namespace varnel
