/*
 * Keeps a tree of rectangles, each placed relative to its parent. Walks up through parent_ find
 * the place on screen, whether a control shows, and the host. Walks down through children_ notify,
 * hit-test, paint and describe the tree, and go no deeper at a control that is not visible.
 */
#include "platform/widgets/TControl.h"

#include "platform/widgets/TControlHost.h"

namespace varnel::widgets {

// --- Place and tree -------------------------------------------------------------

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left, Top = top, Width = width, Height = height;
}

Rect TControl::ScreenRect() const {
  Rect r = BoundsRect();
  for (const TControl* p = parent_; p; p = p->parent_) {
    r.left += p->Left, r.right += p->Left;
    r.top += p->Top, r.bottom += p->Top;
  }
  return r;
}

TControlHost* TControl::Host() const {
  const TControl* root = this;
  while (root->parent_) root = root->parent_;
  return root->host_;
}

// --- Visibility -----------------------------------------------------------------

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  // Under a hidden parent the flag changes nothing on screen, so no notice is sent. The flag is
  // set before the notice and SyncFocus, because Showing() must already give the new answer to
  // both.
  bool parentShowing = !parent_ || parent_->Showing();
  visible_ = visible;
  if (parentShowing) NotifyShowing(visible);
  if (TControlHost* host = Host()) host->SyncFocus();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::NotifyShowing(bool showing) {
  ShowingChanged(showing);
  // A child hidden by its own flag was not showing before and is not now, so its subtree hears
  // nothing.
  for (auto& child : children_)
    if (child->visible_) child->NotifyShowing(showing);
}

// --- Hit test and drawing -------------------------------------------------------

TControl* TControl::ControlAt(int x, int y) {
  if (!visible_) return nullptr;
  int lx = x - Left, ly = y - Top;
  // A point outside this control ends the search, so a child's part that sticks out of its parent
  // can be painted but not hit. With Left 10, an x of 25 is passed to the children as 15.
  if (!Contains(lx, ly)) return nullptr;
  // Later children lie on top.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (TControl* hit = (*it)->ControlAt(lx, ly)) return hit;
  return this;
}

void TControl::Paint(Surface& s, platform::FontBackend* fonts) {
  if (!visible_) return;
  PaintSelf(s, fonts, ScreenRect());
  for (auto& child : children_) child->Paint(s, fonts);
}

void TControl::AppendLook(std::string& look) const {
  // A hidden control adds just this mark, so changes inside it cause no redraw. The braces keep a
  // child apart from a sibling that follows its parent.
  look += visible_ ? '{' : '-';
  if (!visible_) return;
  for (int v : {Left, Top, Width, Height, static_cast<int>(Color.ToXrgb()), Font.Size, Font.Bold ? 1 : 0,
                static_cast<int>(Font.Color.ToXrgb()), focused_ ? 1 : 0})
    look.append(reinterpret_cast<const char*>(&v), sizeof v);
  // Lengths first, so that no two different texts run together alike.
  for (const std::string* text : {&Caption, &Font.Name}) {
    size_t n = text->size();
    look.append(reinterpret_cast<const char*>(&n), sizeof n);
    look += *text;
  }
  AppendOwnLook(look);
  for (const auto& child : children_) child->AppendLook(look);
  look += '}';
}

}  // namespace varnel::widgets
