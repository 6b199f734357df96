#pragma once

#include <SDL.h>

#include "platform/EventBackend.h"

namespace varnel::sdl {

class SdlVideo;

// SDL's event queue as the game's events. Replayed events are pushed into
// the same queue (keys, text, mouse, focus, quit) or drive SDL's virtual
// joystick (pad), so they reach the game exactly as real ones do.
class SdlEvents : public platform::EventBackend {
 public:
  explicit SdlEvents(SdlVideo& video);
  ~SdlEvents() override;

  bool Poll(platform::PlatformEvent& event) override;
  void Deliver(const ReplayEvent& event) override;
  void StartTextInput() override { SDL_StartTextInput(); }
  void StopTextInput() override { SDL_StopTextInput(); }
  std::string ClipboardText() override;
  uint64_t NowNs() override;
  void WaitNs(uint64_t ns) override;

 private:
  bool Translate(const SDL_Event& e, platform::PlatformEvent& out);
  Uint32 WindowId() const;

  SdlVideo& video_;
  int virtualPad_ = -1;
  SDL_Joystick* virtualHandle_ = nullptr;
};

}  // namespace varnel::sdl
