/*
 * Fills a 256-key buffer from the shared key table, comparing each key's press count with the one
 * saved at the previous read.
 */
#include "platform/sdl/SdlKeyboard.h"

namespace varnel::dinput {

SdlKeyboard::SdlKeyboard(const platform::KeyboardState& keys, const bool& windowActive)
    : BasicDevice(DataFormat::Keyboard), keys_(keys), windowActive_(windowActive) {
  // Presses from before this device existed are not its taps.
  for (int dik = 1; dik < 256; ++dik) seenPresses_[dik] = keys_.DikPresses(dik);
}

SdlKeyboard::~SdlKeyboard() {
  if (!Released()) Release();
}

void SdlKeyboard::ReadKeyboard(KeyboardBuffer& keys) {
  for (int dik = 0; dik < 256; ++dik) {
    // Must come before the count is updated, or a tap since the last read would be missed.
    keys[dik] = keys_.DikDownSince(dik, seenPresses_[dik]) ? kButtonDown : 0;
    seenPresses_[dik] = keys_.DikPresses(dik);
  }
}

}  // namespace varnel::dinput
