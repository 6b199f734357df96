#pragma once

#include <SDL_mixer.h>

#include <vector>

#include "platform/AudioBackend.h"

namespace varnel::sdl {

// Cues and the failure beep through SDL_mixer, on a small buffer so a cue
// starts within a frame. Channels grow rather than cut off a cue.
class SdlAudio : public platform::AudioBackend {
 public:
  SdlAudio();
  ~SdlAudio() override;

  bool Available() const override { return open_; }
  int LoadWave(std::span<const uint8_t> wav) override;
  void Play(int handle) override;
  void Beep() override;
  void SetVolume(double volume) override;

 private:
  bool open_ = false;
  int volume_ = MIX_MAX_VOLUME;
  // Plays a chunk on a free channel, adding channels when all are busy.
  void PlayChunk(Mix_Chunk* chunk);
  std::vector<Mix_Chunk*> chunks_;
  Mix_Chunk* beep_ = nullptr;
  std::vector<int16_t> beepSamples_;
};

}  // namespace varnel::sdl
