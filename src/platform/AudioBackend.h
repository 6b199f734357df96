#pragma once

#include <cstdint>
#include <span>

namespace varnel::platform {

// The sound device for cues and the failure beep. Without a device every
// call quietly does nothing.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool Available() const = 0;
  // Loads a PCM WAV; returns a handle, or -1 when the cue cannot be used.
  virtual int LoadWave(std::span<const uint8_t> wav) = 0;
  // Starts a cue from its beginning at once, beside any copies still sounding.
  // Returns the voice it sounds on, for Stop; -1 when nothing sounds.
  virtual int Play(int handle) = 0;
  // Cuts a voice short, with a fade of a few milliseconds so it does not
  // click. A voice that has already ended (its channel may sound another cue
  // by now), or -1, is left alone.
  virtual void Stop(int voice) = 0;
  // A short tone: the failure beep.
  virtual void Beep() = 0;
  // Loudness of cues and the beep from now on, cues already sounding
  // included: 0 silent .. 1 as recorded.
  virtual void SetVolume(double volume) = 0;
};

}  // namespace varnel::platform
