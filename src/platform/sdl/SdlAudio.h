#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/PeakLimiter.h"

namespace varnel::sdl {

// Cues and the failure beep through SDL_mixer, on a small buffer so a cue
// starts within a frame. Channels grow rather than cut off a cue. The device
// mixes in floating point, where cues over the tune add up without clipping,
// and the mix goes through a PeakLimiter on its way out: master gain
// kMixGain, never above kMixCeiling.
// Each cue is converted to the device's format on a thread of its own as it is
// loaded; the first play of a cue waits for its conversion.
class SdlAudio : public platform::AudioBackend {
 public:
  // About -3 dB: one cue over the (lowered) tune stays clear of the
  // ceiling; two hits at once meet the limiter.
  static constexpr float kMixGain = 0.707f;
  // -1 dBFS.
  static constexpr float kMixCeiling = 0.891f;

  SdlAudio();
  ~SdlAudio() override;

  bool Available() const override { return open_; }
  int LoadWave(std::span<const uint8_t> wav) override;
  int Play(int handle) override;
  void Stop(int voice) override;
  void Beep() override;
  void SetVolume(double volume) override;

 private:
  // SDL_mixer's last effect: the limiter over the whole mix.
  static void Master(int channel, void* stream, int length, void* self);

  bool open_ = false;
  int volume_ = MIX_MAX_VOLUME;
  // A stopped voice fades out over this long rather than click.
  static constexpr int kStopFadeMs = 15;
  // Plays a chunk on a free channel, adding channels when all are busy;
  // the channel, or -1.
  int PlayChunk(Mix_Chunk* chunk);
  struct Cue {
    std::vector<uint8_t> wav;
    Mix_Chunk* chunk = nullptr;
    std::thread converting;
  };
  // The cue, converted.
  Mix_Chunk* Chunk(int handle);

  std::vector<std::unique_ptr<Cue>> cues_;
  Mix_Chunk* beep_ = nullptr;
  std::vector<uint8_t> beepSamples_;  // in the device's format
  std::optional<platform::PeakLimiter> limiter_;
  int channels_ = 2;
  // The voice each mixer channel sounds (or last sounded), so a stop never
  // reaches a later cue on the same channel; voices count up from 1.
  std::vector<int> channelVoice_;
  int lastVoice_ = 0;
};

}  // namespace varnel::sdl
