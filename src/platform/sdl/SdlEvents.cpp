#include "platform/sdl/SdlEvents.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/ReplayEvent.h"
#include "platform/sdl/SdlKeyCodes.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/UnpluggedPad.h"

namespace varnel::sdl {

using platform::PlatformEvent;

namespace {

// Well under SDL's 65,535, leaving room for the joystick's and the window's
// own events.
constexpr size_t kBatch = 32768;

volatile std::sig_atomic_t gHangUp = 0;

void OnHangUp(int) { gHangUp = 1; }

// The harness's pad plugged back in (code 1) or unplugged (0): sent in
// place of SDL's device events, whose handling would look the pad up in
// SDL's mappings again each time, the cost this pad is kept to avoid.
Uint32 HarnessPadEvent() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

void SendHarnessPad(bool plugged) {
  SDL_Event e{};
  e.type = HarnessPadEvent();
  e.user.code = plugged ? 1 : 0;
  SDL_PushEvent(&e);
}

}  // namespace

SdlEvents::SdlEvents(SdlVideo& video) : video_(video) {
  gHangUp = 0;
  std::signal(SIGHUP, OnHangUp);
}

SdlEvents::~SdlEvents() {
  std::signal(SIGHUP, SIG_DFL);
  UnpluggedPad::Set(-1);
  if (virtualHandle_) SDL_JoystickClose(virtualHandle_);
  if (virtualPad_ >= 0) SDL_JoystickDetachVirtual(virtualPad_);
}

Uint32 SdlEvents::WindowId() const { return video_.Window() ? SDL_GetWindowID(video_.Window()) : 0; }

bool SdlEvents::Poll(PlatformEvent& event) {
  if (gHangUp) {
    gHangUp = 0;
    event = PlatformEvent{};
    event.type = PlatformEvent::Type::Quit;
    return true;
  }
  SDL_Event e;
  for (;;) {
    while (SDL_PollEvent(&e))
      if (Translate(e, event)) return true;
    pushed_ = 0;
    if (waiting_.empty()) return false;
    Feed();
  }
}

void SdlEvents::Feed() {
  while (!waiting_.empty()) {
    if (!Send(waiting_.front())) return;
    waiting_.pop_front();
    textAt_ = 0;
  }
}

bool SdlEvents::Push(SDL_Event& e) {
  if (pushed_ >= kBatch) return false;
  if (SDL_PushEvent(&e) < 0) {
    // Full after all (events of SDL's own): try again once it is emptied;
    // into an empty queue a push that fails cannot be mended by waiting.
    if (pushed_ > 0) return false;
    std::fprintf(stderr, "varnel: a replayed event could not be delivered: %s\n", SDL_GetError());
  }
  ++pushed_;
  return true;
}

bool SdlEvents::Translate(const SDL_Event& e, PlatformEvent& out) {
  using T = PlatformEvent::Type;
  out = PlatformEvent{};
  if (e.type == HarnessPadEvent()) {
    out.type = e.user.code ? T::PadAttach : T::PadDetach;
    return true;
  }
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return false;
      out.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
      SDL_Keycode sym = e.key.keysym.sym ? e.key.keysym.sym : SDL_GetKeyFromScancode(e.key.keysym.scancode);
      out.keyName = SDL_GetKeyName(sym);
      sdlkeys::KeyCodes codes = sdlkeys::Translate(e.key.keysym.scancode);
      out.dik = codes.dik;
      out.vk = codes.vk;
      out.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      return true;
    }
    case SDL_TEXTINPUT:
      out.type = T::Text;
      out.text = e.text.text;
      return true;
    case SDL_MOUSEMOTION:
      out.type = T::MouseMove;
      out.x = e.motion.x, out.y = e.motion.y;
      video_.WindowToSurface(out.x, out.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
      out.button = e.button.button == SDL_BUTTON_LEFT    ? PlatformEvent::mbLeft
                   : e.button.button == SDL_BUTTON_RIGHT ? PlatformEvent::mbRight
                                                         : PlatformEvent::mbMiddle;
      out.x = e.button.x, out.y = e.button.y;
      video_.WindowToSurface(out.x, out.y);
      return true;
    case SDL_JOYDEVICEADDED: out.type = T::PadAttach; return true;
    case SDL_JOYDEVICEREMOVED: out.type = T::PadDetach; return true;
    case SDL_JOYAXISMOTION:
      out.type = T::PadAxis;
      out.index = e.jaxis.axis;
      out.value = e.jaxis.value;
      return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      out.type = e.type == SDL_JOYBUTTONDOWN ? T::PadButtonDown : T::PadButtonUp;
      out.index = e.jbutton.button;
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return out.type = T::FocusLost, true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return out.type = T::FocusGained, true;
      return false;
    case SDL_QUIT: out.type = T::Quit; return true;
    default: return false;
  }
}

void SdlEvents::Deliver(const ReplayEvent& r) {
  waiting_.push_back(r);
  Feed();
}

bool SdlEvents::Send(const ReplayEvent& r) {
  using K = ReplayEvent::Kind;
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  switch (r.kind) {
    case K::Key: {
      SDL_Keycode sym = SDL_GetKeyFromName(r.keyName.c_str());
      e.type = r.down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = WindowId();
      e.key.state = r.down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = sym;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
      return Push(e);
    }
    case K::Text: {
      // A text event holds at most 31 bytes; split at character boundaries.
      while (textAt_ < r.text.size()) {
        size_t at = textAt_;
        size_t n = std::min<size_t>(SDL_TEXTINPUTEVENT_TEXT_SIZE - 1, r.text.size() - at);
        while (n > 0 && at + n < r.text.size() && (static_cast<unsigned char>(r.text[at + n]) & 0xC0) == 0x80) --n;
        // Stray continuation bytes only: cut anywhere, but drop none.
        if (n == 0) n = std::min<size_t>(SDL_TEXTINPUTEVENT_TEXT_SIZE - 1, r.text.size() - at);
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        e.text.windowID = WindowId();
        std::memcpy(e.text.text, r.text.data() + at, n);
        if (!Push(e)) return false;
        textAt_ += n;
      }
      return true;
    }
    case K::MouseMove: {
      int x = r.x, y = r.y;
      video_.SurfaceToWindow(x, y);
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = WindowId();
      e.motion.x = x, e.motion.y = y;
      return Push(e);
    }
    case K::MouseButton: {
      int x = r.x, y = r.y;
      video_.SurfaceToWindow(x, y);
      e.type = r.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = WindowId();
      e.button.button = r.button == ReplayEvent::Left ? SDL_BUTTON_LEFT
                        : r.button == ReplayEvent::Right ? SDL_BUTTON_RIGHT
                                                         : SDL_BUTTON_MIDDLE;
      e.button.state = r.down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x, e.button.y = y;
      return Push(e);
    }
    case K::Focus:
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = WindowId();
      e.window.event = r.down ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
      return Push(e);
    case K::Quit:
      e.type = SDL_QUIT;
      return Push(e);
    case K::PadAttach:
      if (virtualHandle_) {
        // The pad kept from before comes back as SDL announces a new one.
        const SDL_JoystickID id = SDL_JoystickInstanceID(virtualHandle_);
        if (!UnpluggedPad::Is(id)) break;
        UnpluggedPad::Set(-1);
        SendHarnessPad(true);
        break;
      }
      virtualPad_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kReplayPadAxes, 32, 1);
      if (virtualPad_ >= 0) virtualHandle_ = SDL_JoystickOpen(virtualPad_);
      break;
    case K::PadDetach: {
      if (!virtualHandle_) break;
      const SDL_JoystickID id = SDL_JoystickInstanceID(virtualHandle_);
      if (UnpluggedPad::Is(id)) break;
      // As SDL does when a pad goes: what is held is let go (axes, then
      // buttons, then the hat, each as an event), then the pad is gone.
      for (int a = 0; a < kReplayPadAxes; ++a) SDL_JoystickSetVirtualAxis(virtualHandle_, a, 0);
      for (int b = 0; b < 32; ++b) SDL_JoystickSetVirtualButton(virtualHandle_, b, 0);
      SDL_JoystickSetVirtualHat(virtualHandle_, 0, SDL_HAT_CENTERED);
      SDL_JoystickUpdate();
      UnpluggedPad::Set(id);
      SendHarnessPad(false);
      break;
    }
    case K::PadAxis:
      if (virtualHandle_ && !UnpluggedPad::Is(SDL_JoystickInstanceID(virtualHandle_)))
        SDL_JoystickSetVirtualAxis(virtualHandle_, r.index, static_cast<Sint16>(r.value));
      break;
    case K::PadButton:
      if (!virtualHandle_ || UnpluggedPad::Is(SDL_JoystickInstanceID(virtualHandle_))) break;
      SDL_JoystickSetVirtualButton(virtualHandle_, r.index, r.down ? 1 : 0);
      // Reported at once, as a real pad would: a press let go again within
      // the same tick still makes its event.
      SDL_JoystickUpdate();
      break;
  }
  return true;
}

std::string SdlEvents::ClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

uint64_t SdlEvents::NowNs() {
  static const uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t c = SDL_GetPerformanceCounter();
  return c / freq * 1'000'000'000ull + (c % freq) * 1'000'000'000ull / freq;
}

void SdlEvents::WaitNs(uint64_t ns) {
  // Rounded up: waking a little late costs the frame timer nothing (it keeps
  // its own schedule), while spinning through the last millisecond of every
  // tick would cost a good part of a core's time.
  // A plain sleep, not a wait for events: events are handled right before
  // each tick anyway, and SDL's event wait wakes every millisecond to poll
  // while a game pad is open.
  int ms = static_cast<int>((ns + 999'999) / 1'000'000);
  if (ms <= 0) return;
  SDL_Delay(static_cast<Uint32>(ms));
}

}  // namespace varnel::sdl
