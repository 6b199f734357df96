/*
 * Routes events by two pointers: focus_ for keys and text, capture_ for the mouse from a left
 * press to its release. HandleEvent and Navigate call SyncFocus first, so a control that stopped
 * showing loses both before anything is sent. Focus changes go through SetFocus, which keeps the
 * controls' focused_ flags and the system's text input in step.
 */
#include "platform/widgets/TControlHost.h"

namespace varnel::widgets {

using platform::PlatformEvent;

TControlHost::TControlHost(TControl& root, platform::EventBackend* events, platform::FontBackend* fonts)
    : root_(root), events_(events), fonts_(fonts) {
  root_.host_ = this;
}

TControlHost::~TControlHost() {
  // Done while the root still points here, so FocusChanged can reach the host, and text input is
  // stopped if a text box had the focus. The tree must therefore outlive its host.
  SetFocus(nullptr);
  root_.host_ = nullptr;
}

// --- Focus ----------------------------------------------------------------------

void TControlHost::SetFocus(TControl* control) {
  if (control == focus_) return;
  TControl* old = focus_;
  // Both the old and the new control are asked about text, so moving from one text box to another
  // leaves the text input running instead of stopping and restarting it.
  bool hadText = old && old->WantsText();
  // Moved before either FocusChanged runs, so both calls see the new focus.
  focus_ = control;
  if (old) {
    old->focused_ = false;
    old->FocusChanged();
  }
  bool wantsText = control && control->WantsText();
  if (hadText && !wantsText && events_) events_->StopTextInput();
  if (control) {
    control->focused_ = true;
    control->FocusChanged();
  }
  if (wantsText && !hadText && events_) events_->StartTextInput();
}

bool TControlHost::Navigate(Nav nav) {
  SyncFocus();
  if (!root_.Showing()) return false;
  TControl* next = focus_;
  switch (nav) {
    case Nav::Next:
    case Nav::Previous:
      next = FocusNavigation::Step(root_, focus_, nav == Nav::Next ? 1 : -1);
      break;
    case Nav::Left:
      next = FocusNavigation::Toward(root_, focus_, -1, 0);
      break;
    case Nav::Right:
      next = FocusNavigation::Toward(root_, focus_, 1, 0);
      break;
    case Nav::Up:
      next = FocusNavigation::Toward(root_, focus_, 0, -1);
      break;
    case Nav::Down:
      next = FocusNavigation::Toward(root_, focus_, 0, 1);
      break;
    case Nav::Press:
      // With nothing focused, a press only selects the first control; it takes another press to
      // act on it.
      if (!focus_) {
        next = FocusNavigation::Step(root_, nullptr, 1);
        break;
      }
      if (focus_->Press()) return true;
      next = FocusNavigation::Step(root_, focus_, 1);
      break;
    case Nav::Back:
      if (!OnBack) return false;
      OnBack();
      return true;
  }
  // Staying put counts as taken: Toward returns focus_ itself when nothing lies that way, and the
  // key then does not go on to KeyDown. The answer is false when no control can take the focus.
  if (!next || next == focus_) return next != nullptr;
  SetFocus(next);
  return true;
}

void TControlHost::SyncFocus() {
  if (capture_ && !capture_->Showing()) capture_ = nullptr;
  if (focus_ && !focus_->Showing()) SetFocus(nullptr);
}

// --- Events ---------------------------------------------------------------------

bool TControlHost::KeyNavigates(const std::string& key) {
  if (!root_.Showing()) return false;
  const bool typing = focus_ && focus_->WantsText();
  if (key == "Tab") return Navigate(leftShift_ || rightShift_ ? Nav::Previous : Nav::Next);
  if (key == "Left") return Navigate(Nav::Left);
  if (key == "Right") return Navigate(Nav::Right);
  if (key == "Up") return Navigate(Nav::Up);
  if (key == "Down") return Navigate(Nav::Down);
  if (key == "Return" || key == "Keypad Enter" || (key == "Z" && !typing)) return Navigate(Nav::Press);
  if (key == "Escape" || (key == "X" && !typing)) return Navigate(Nav::Back);
  return false;
}

void TControlHost::ToLocal(const TControl& c, int& x, int& y) {
  Rect r = c.ScreenRect();
  x -= r.left;
  y -= r.top;
}

bool TControlHost::HandleEvent(const PlatformEvent& ev) {
  using T = PlatformEvent::Type;
  SyncFocus();
  bool showing = root_.Showing();
  switch (ev.type) {
    case T::MouseDown: {
      TControl* hit = showing ? root_.ControlAt(ev.x, ev.y) : nullptr;
      if (!hit) {
        // A click on the game surface takes the focus away from the controls.
        if (ev.button == PlatformEvent::mbLeft) SetFocus(nullptr);
        return false;
      }
      // Other buttons on a control are kept from the surface below, but move neither the focus nor
      // the capture.
      if (ev.button != PlatformEvent::mbLeft) return true;
      if (hit->CanFocus()) SetFocus(hit);
      // Set before MouseDown, so that if the handler hides the control, SetVisible's call to
      // SyncFocus can let the mouse go again. A control that takes no focus is captured too.
      capture_ = hit;
      int x = ev.x, y = ev.y;
      ToLocal(*hit, x, y);
      hit->MouseDown(x, y);
      return true;
    }
    case T::MouseMove: {
      // The holder gets moves from anywhere, so its local point may be negative or beyond its
      // size.
      if (capture_) {
        int x = ev.x, y = ev.y;
        ToLocal(*capture_, x, y);
        capture_->MouseMove(x, y);
        return true;
      }
      return showing && root_.ControlAt(ev.x, ev.y);
    }
    case T::MouseUp: {
      bool over = showing && root_.ControlAt(ev.x, ev.y);
      // Releasing another button during a capture is reported as taken, and the holder keeps the
      // mouse until the left one comes up.
      if (!capture_ || ev.button != PlatformEvent::mbLeft) return over || capture_;
      TControl* c = capture_;
      // Let go before MouseUp, which may run a click handler that shows or hides controls.
      capture_ = nullptr;
      int x = ev.x, y = ev.y;
      ToLocal(*c, x, y);
      c->MouseUp(x, y);
      return true;
    }
    case T::KeyDown:
    case T::KeyUp: {
      bool down = ev.type == T::KeyDown;
      // Modifiers are followed on both press and release, whatever has the focus, since
      // KeyNavigates needs Shift for a later Tab.
      if (ev.keyName == "Left Ctrl") leftCtrl_ = down;
      if (ev.keyName == "Right Ctrl") rightCtrl_ = down;
      if (ev.keyName == "Left Shift") leftShift_ = down;
      if (ev.keyName == "Right Shift") rightShift_ = down;
      if (!down) return false;
      // The focused control's claim comes first, then navigation, and KeyDown gets the rest: Space
      // on a button navigates nowhere, so it arrives there and clicks. Keys return false even when
      // used, as only mouse events are reported as taken.
      if (!(focus_ && focus_->KeepsKey(ev.keyName)) && KeyNavigates(ev.keyName)) return false;
      if (focus_) focus_->KeyDown(ev.keyName, ev.ctrl || leftCtrl_ || rightCtrl_);
      return false;
    }
    case T::Text:
      if (focus_) focus_->TextInput(ev.text);
      return false;
    default:
      return false;
  }
}

}  // namespace varnel::widgets
