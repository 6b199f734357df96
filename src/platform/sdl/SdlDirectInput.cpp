#include "platform/sdl/SdlDirectInput.h"

#include <SDL.h>

#include "platform/sdl/SdlDirectInput8.h"

namespace varnel::dinput {
namespace {

// Makes the SDL DirectInput interface, taking the subsystems it will hold.
class SdlDirectInput : public Backend {
 public:
  SdlDirectInput(const platform::KeyboardState& keys, const bool& windowActive)
      : keys_(keys), windowActive_(windowActive) {}

  HResult DirectInput8Create(uint32_t version, std::unique_ptr<DirectInput8>& directInput) override {
    if (HResult hr = CheckVersion(version)) return hr;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return E_FAIL;
    // Without haptics every pad counts as one without force feedback.
    const bool haptic = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    directInput = std::make_unique<SdlDirectInput8>(keys_, windowActive_, haptic);
    return DI_OK;
  }

 private:
  const platform::KeyboardState& keys_;
  const bool& windowActive_;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const platform::KeyboardState& keyboard, const bool& windowActive) {
  return std::make_unique<SdlDirectInput>(keyboard, windowActive);
}

}  // namespace varnel::dinput
