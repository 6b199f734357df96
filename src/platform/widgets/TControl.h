#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/EventBackend.h"
#include "platform/FontBackend.h"
#include "platform/Rect.h"
#include "platform/Surface.h"
#include "platform/widgets/Drawing.h"
#include "platform/widgets/TFont.h"

namespace varnel::widgets {

class TControlHost;

// The base of our window controls: a rectangle placed relative to its parent,
// owning its children, drawn in software over the game surface. It gets
// mouse, key and text events from the TControlHost at the root of its tree.
class TControl {
 public:
  TControl() = default;
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  // Place and look.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::string Caption;
  TFont Font;
  varnel::Color Color = kFace;
  void SetBounds(int left, int top, int width, int height);
  Rect BoundsRect() const { return Rect{Left, Top, Left + Width, Top + Height}; }
  // The control's rectangle on the surface.
  Rect ScreenRect() const;

  // The tree: children are owned and drawn after their parent, in order.
  template <class T>
  T* Add(std::unique_ptr<T> child) {
    T* raw = child.get();
    child->parent_ = this;
    children_.push_back(std::move(child));
    return raw;
  }
  TControl* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<TControl>>& Children() const { return children_; }
  // The host of the tree (held by the root), or null.
  TControlHost* Host() const;

  // Visibility. A control is showing when it and all its parents are visible.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Showing() const;

  // The deepest showing control under a point given in the parent's
  // coordinates, or null.
  TControl* ControlAt(int x, int y);

  // Draws the control and then its children.
  void Paint(Surface& s, platform::FontBackend* fonts);
  // Appends what the tree's drawing depends on: equal looks paint equal
  // pixels, so the controls are drawn again only when theirs changes.
  void AppendLook(std::string& look) const;

  // Events, with points in the control's own coordinates. A control that
  // took the mouse-down keeps getting moves and the release.
  virtual bool CanFocus() const { return false; }
  virtual bool WantsText() const { return false; }
  bool Focused() const { return focused_; }
  virtual void MouseDown(int /*x*/, int /*y*/) {}
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  virtual void MouseUp(int /*x*/, int /*y*/) {}
  virtual void KeyDown(const std::string& /*keyName*/, bool /*ctrl*/) {}
  // Keys the control keeps for itself while it has the focus (a list's Up
  // and Down, a text box's Left and Right), which else move the focus.
  virtual bool KeepsKey(const std::string& /*keyName*/) const { return false; }
  // Enter, Z or a pad's A on the focused control: a button's click, a check
  // box's toggle. False when pressing means nothing to it (a text box:
  // Enter is "done", and the focus moves on).
  virtual bool Press() { return false; }
  virtual void TextInput(const std::string& /*utf8*/) {}

 protected:
  // Draws the control itself, its top-left corner at r.left, r.top.
  virtual void PaintSelf(Surface& /*s*/, platform::FontBackend* /*fonts*/, const Rect& /*r*/) {}
  // Appends the control's own state that PaintSelf draws, beyond place,
  // caption, colour, font and focus.
  virtual void AppendOwnLook(std::string& /*look*/) const {}
  // Runs when the control starts or stops showing.
  virtual void ShowingChanged(bool /*showing*/) {}
  virtual void FocusChanged() {}
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }

 private:
  friend class TControlHost;
  void NotifyShowing(bool showing);

  TControl* parent_ = nullptr;
  std::vector<std::unique_ptr<TControl>> children_;
  bool visible_ = true;
  bool focused_ = false;
  TControlHost* host_ = nullptr;
};

}  // namespace varnel::widgets
