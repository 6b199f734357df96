#pragma once

#include <string>
#include <vector>

#include "platform/widgets/TControl.h"

namespace varnel::widgets {

// A line of static text over its parent, from its top-left corner. Like a label that sizes itself to its
// text, it is not cut off at its own rectangle. With WordWrap the text is broken into lines no wider than
// the label: at a space where the line has one, else between two characters (as Japanese breaks), never
// before a closing mark.
class TLabel : public TControl {
 public:
  bool WordWrap = false;
  // The lines a wrapped caption is drawn in.
  static std::vector<std::string> Wrap(platform::FontBackend* fonts, const platform::FontSpec& font,
                                       const std::string& text, int width);

 protected:
  void PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) override;
  void AppendOwnLook(std::string& look) const override { look += WordWrap ? 'w' : '-'; }
};

}  // namespace varnel::widgets
