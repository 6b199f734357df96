#pragma once

#include <SDL.h>

#include <deque>

#include "platform/EventBackend.h"
#include "platform/ReplayEvent.h"

namespace varnel::sdl {

class SdlVideo;

// SDL's event queue as the game's events. Replayed events are pushed into
// the same queue (keys, text, mouse, focus, quit) or drive SDL's virtual
// joystick (pad), so they reach the game exactly as real ones do. SDL's
// queue holds 65,535 events: replayed ones beyond a batch wait here, in
// order, and go in as the game empties the queue, so none is ever dropped.
// A hang-up (the terminal closed) comes as a quit, as SIGINT and SIGTERM do
// through SDL itself.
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
  // Moves waiting replay events into SDL's queue while a batch has room.
  void Feed();
  // Puts one replay event in; false when the batch is full (a long text may
  // be part-way in: textAt_ says how far).
  bool Send(const ReplayEvent& r);
  bool Push(SDL_Event& e);

  SdlVideo& video_;
  int virtualPad_ = -1;
  SDL_Joystick* virtualHandle_ = nullptr;
  std::deque<ReplayEvent> waiting_;
  size_t textAt_ = 0;
  // Events pushed since SDL's queue was last seen empty.
  size_t pushed_ = 0;
};

}  // namespace varnel::sdl
