#pragma once

#include <functional>

#include "platform/EventBackend.h"
#include "platform/FontBackend.h"
#include "platform/PlatformEvent.h"
#include "platform/widgets/FocusNavigation.h"
#include "platform/widgets/TControl.h"

namespace varnel::widgets {

// Sits at the root of a control tree and hands it the window's events: the
// mouse to the control under it (or to the one holding the mouse), keys and
// text to the control with the keyboard focus. A click focuses a control that
// can take the focus; a text box with the focus turns the system's text input
// (and so its input method) on, and losing the focus turns it off.
class TControlHost {
 public:
  TControlHost(TControl& root, platform::EventBackend* events, platform::FontBackend* fonts);
  ~TControlHost();
  TControlHost(const TControlHost&) = delete;
  TControlHost& operator=(const TControlHost&) = delete;

  // True when the controls took a mouse event (it was on them, or a control
  // holds the mouse), so the surface below does not see it.
  bool HandleEvent(const platform::PlatformEvent& event);
  void Paint(Surface& s) { root_.Paint(s, fonts_); }
  // What the controls look like now (see TControl::AppendLook), and where
  // they draw: the root's rectangle.
  std::string Look() const {
    std::string look;
    root_.AppendLook(look);
    return look;
  }
  Rect Bounds() const { return root_.ScreenRect(); }

  // Focus.
  TControl* Focus() const { return focus_; }
  void SetFocus(TControl* control);
  // Drops the focus and the mouse from controls that stopped showing.
  void SyncFocus();
  // Moves or uses the focus as a key or a pad asks: Tab and Shift+Tab, the
  // arrows (but those the focused control keeps), Enter and Z press (Z and X
  // only outside a text box, where they are letters; Enter in a text box is
  // "done": the focus goes on), Escape and X go back (OnBack). True when
  // the action was taken.
  bool Navigate(Nav nav);
  // What going back means where the controls are (a page's way back).
  std::function<void()> OnBack;

  platform::EventBackend* Events() const { return events_; }
  platform::FontBackend* Fonts() const { return fonts_; }

 private:
  // A key that moves or uses the focus, taken; false when it is not one.
  bool KeyNavigates(const std::string& key);
  // The point in the control's own coordinates.
  static void ToLocal(const TControl& c, int& x, int& y);

  TControl& root_;
  platform::EventBackend* events_;
  platform::FontBackend* fonts_;
  TControl* focus_ = nullptr;
  TControl* capture_ = nullptr;
  bool leftCtrl_ = false, rightCtrl_ = false;
  bool leftShift_ = false, rightShift_ = false;
};

}  // namespace varnel::widgets
