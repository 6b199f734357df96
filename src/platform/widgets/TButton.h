#pragma once

#include <functional>

#include "platform/widgets/TControl.h"

namespace varnel::widgets {

// A push button. It looks pressed while the left button, pressed on it, is
// held over it, and clicks when released over it; moving off before the
// release cancels the click. Space clicks the focused button.
class TButton : public TControl {
 public:
  std::function<void()> OnClick;
  bool Pressed() const { return held_ && over_; }
  void Click();

  bool CanFocus() const override { return true; }
  void MouseDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  void KeyDown(const std::string& keyName, bool ctrl) override;
  bool Press() override {
    Click();
    return true;
  }

 protected:
  void PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) override;
  void AppendOwnLook(std::string& look) const override {
    for (bool b : {held_, over_}) look += b ? '1' : '0';
  }

 private:
  bool held_ = false, over_ = false;
};

}  // namespace varnel::widgets
