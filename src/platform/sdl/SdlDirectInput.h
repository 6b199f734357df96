#pragma once

#include <memory>

#include "platform/KeyboardState.h"
#include "platform/dinput/Backend.h"

namespace varnel::dinput {

// DirectInput over SDL2. The keyboard device reads the game's own key table
// (so replayed key events count like real ones), the mouse reads SDL's button
// state, and game controllers are SDL joysticks, virtual ones included. While
// `windowActive` is false, devices set to the foreground cooperative level
// cannot be read. Both referenced objects must outlive the backend.
std::unique_ptr<Backend> CreateSdlBackend(const platform::KeyboardState& keyboard, const bool& windowActive);

}  // namespace varnel::dinput
