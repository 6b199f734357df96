/*
 * Turns SDL's mouse button mask into the device's five button slots at each read.
 */
#include "platform/sdl/SdlMouse.h"

#include <SDL.h>

namespace varnel::dinput {

SdlMouse::SdlMouse(const bool& windowActive) : BasicDevice(DataFormat::Mouse), windowActive_(windowActive) {}

SdlMouse::~SdlMouse() {
  if (!Released()) Release();
}

void SdlMouse::ReadMouse(MouseState& mouse) {
  const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
  // SDL numbers middle 2 and right 3, so right (mask 4) is listed second to land in buttons[1].
  const int order[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2};
  for (int i = 0; i < 5; ++i) mouse.buttons[i] = (buttons & SDL_BUTTON(order[i])) ? kButtonDown : 0;
}

}  // namespace varnel::dinput
