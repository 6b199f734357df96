#pragma once

#include "platform/KeyboardState.h"
#include "platform/dinput/BasicDevice.h"

namespace varnel::dinput {

// The system keyboard, read from the game's own key table (so replayed key
// events count like real ones). Both referenced objects must outlive it.
class SdlKeyboard : public BasicDevice {
 public:
  SdlKeyboard(const platform::KeyboardState& keys, const bool& windowActive);
  ~SdlKeyboard() override;

 protected:
  bool WindowActive() const override { return windowActive_; }
  void ReadKeyboard(KeyboardBuffer& keys) override;

 private:
  const platform::KeyboardState& keys_;
  const bool& windowActive_;
};

}  // namespace varnel::dinput
