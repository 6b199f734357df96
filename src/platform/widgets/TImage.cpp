#include "platform/widgets/TImage.h"

#include <cstdint>

#include "platform/TPictureCollectionItem.h"

namespace varnel::widgets {

void TImage::MouseDown(int x, int y) {
  held_ = Contains(x, y);
}

void TImage::MouseUp(int x, int y) {
  bool click = held_ && Contains(x, y);
  held_ = false;
  if (click && OnClick) OnClick();
}

void TImage::PaintSelf(Surface& s, platform::FontBackend* /*fonts*/, const Rect& r) {
  if (Picture) Picture->Draw(s, r.left, r.top, Pattern);
}

void TImage::AppendOwnLook(std::string& look) const {
  // Pictures are not changed while they are shown: which one and its pattern
  // say what is drawn.
  const uintptr_t which = reinterpret_cast<uintptr_t>(Picture);
  look.append(reinterpret_cast<const char*>(&which), sizeof which);
  look.append(reinterpret_cast<const char*>(&Pattern), sizeof Pattern);
}

}  // namespace varnel::widgets
