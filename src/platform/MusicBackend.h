#pragma once

#include <string>

namespace varnel::platform {

// The music player behind the game's pxtone-style calls: one tune, loaded
// once, looped during bouts.
class MusicBackend {
 public:
  virtual ~MusicBackend() = default;
  virtual bool Ready(int channels, int sampleRate, int bitsPerSample, float bufferSeconds) = 0;
  virtual bool TuneLoad(const std::string& path) = 0;
  virtual void SetVolume(double volume) = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual void Start(int startSample, int fadeInMs) = 0;
  virtual void Stop() = 0;
  // Holds the tune where it is, or lets it go on from there.
  virtual void Pause(bool paused) = 0;
  virtual bool TuneRelease() = 0;
  virtual bool Release() = 0;
};

}  // namespace varnel::platform
