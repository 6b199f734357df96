#pragma once

#include <SDL_mixer.h>

#include <string>

#include "platform/MusicBackend.h"
#include "platform/sdl/TuneDecoder.h"

namespace varnel::sdl {

class SdlAudio;

// The tune through SDL_mixer's music player, on the cues' audio device. An
// Ogg Vorbis tune is decoded once, as it loads (TuneDecoder), and played as
// a plain stream; any other format is SDL_mixer's to play as it is.
class SdlMusic : public platform::MusicBackend {
 public:
  // The tune's level at full music volume (-11.5 dB, under a master gain
  // 3 dB above what it was): its loudest 150 ms were as loud as a hit, which
  // then sank into it. Down here every cue stands 6 dB or more over it.
  static constexpr double kTuneLevel = 34.0 / MIX_MAX_VOLUME;

  explicit SdlMusic(const SdlAudio& audio) : audio_(audio) {}
  ~SdlMusic() override;

  bool Ready(int channels, int sampleRate, int bitsPerSample, float bufferSeconds) override;
  bool TuneLoad(const std::string& path) override;
  void SetVolume(double volume) override;
  void SetLoop(bool loop) override { loop_ = loop; }
  void Start(int startSample, int fadeInMs) override;
  void Stop() override;
  void Pause(bool paused) override;
  bool TuneRelease() override;
  bool Release() override;

 private:
  const SdlAudio& audio_;
  bool ready_ = false;
  bool loop_ = false;
  Mix_Music* tune_ = nullptr;
  // The tune's file, which the player (or the decoder) reads while it plays.
  std::string tuneBytes_;
  TuneDecoder decoded_;

 public:
  const TuneDecoder& Decoded() const { return decoded_; }
};

}  // namespace varnel::sdl
