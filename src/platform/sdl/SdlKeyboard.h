#pragma once

#include <array>
#include <cstdint>

#include "platform/KeyboardState.h"
#include "platform/dinput/BasicDevice.h"

namespace varnel::dinput {

// The system keyboard, read from the game's own key table (so replayed key
// events count like real ones); a key pressed and let go since the last read
// reads as down once. Both referenced objects must outlive it.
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
  std::array<uint32_t, 256> seenPresses_{};  // each key's press count at the last read
};

}  // namespace varnel::dinput
