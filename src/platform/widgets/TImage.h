#pragma once

#include <functional>

#include "platform/widgets/TControl.h"

namespace varnel {
class TPictureCollectionItem;
}

namespace varnel::widgets {

// One pattern of a picture list's picture, drawn at the control's top-left
// corner over its parent's face (its transparent colour lets the face show).
// A click (press and release over it) runs OnClick.
class TImage : public TControl {
 public:
  const TPictureCollectionItem* Picture = nullptr;
  int Pattern = 0;
  std::function<void()> OnClick;

  void MouseDown(int x, int y) override;
  void MouseUp(int x, int y) override;

 protected:
  void PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) override;
  void AppendOwnLook(std::string& look) const override;

 private:
  bool held_ = false;
};

}  // namespace varnel::widgets
