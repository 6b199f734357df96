#pragma once

#include "platform/dinput/BasicDevice.h"

namespace varnel::dinput {

// The system mouse: buttons only, since nothing reads its motion.
class SdlMouse : public BasicDevice {
 public:
  explicit SdlMouse(const bool& windowActive);
  ~SdlMouse() override;

 protected:
  bool WindowActive() const override { return windowActive_; }
  void ReadMouse(MouseState& mouse) override;

 private:
  const bool& windowActive_;
};

}  // namespace varnel::dinput
