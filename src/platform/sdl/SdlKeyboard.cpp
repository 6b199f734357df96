#include "platform/sdl/SdlKeyboard.h"

namespace varnel::dinput {

SdlKeyboard::SdlKeyboard(const platform::KeyboardState& keys, const bool& windowActive)
    : BasicDevice(DataFormat::Keyboard), keys_(keys), windowActive_(windowActive) {}

SdlKeyboard::~SdlKeyboard() {
  if (!Released()) Release();
}

void SdlKeyboard::ReadKeyboard(KeyboardBuffer& keys) {
  for (int dik = 0; dik < 256; ++dik) keys[dik] = keys_.DikDown(dik) ? kButtonDown : 0;
}

}  // namespace varnel::dinput
