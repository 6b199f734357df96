#pragma once

#include <functional>

#include "platform/widgets/TControl.h"

namespace varnel::widgets {

// A check box: a small sunken box with a tick, and its caption to the right.
// A click (press and release over it) or Space on the focused box toggles it.
class TCheckBox : public TControl {
 public:
  bool Checked = false;
  std::function<void()> OnClick;
  void Toggle();

  bool CanFocus() const override { return true; }
  void MouseDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  void KeyDown(const std::string& keyName, bool ctrl) override;
  bool Press() override {
    Toggle();
    return true;
  }

  static constexpr int kBoxSize = 13;

 protected:
  void PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) override;
  void AppendOwnLook(std::string& look) const override {
    for (bool b : {Checked, held_, over_}) look += b ? '1' : '0';
  }

 private:
  bool held_ = false, over_ = false;
};

}  // namespace varnel::widgets
