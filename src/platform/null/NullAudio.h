#pragma once

#include <vector>

#include "platform/AudioBackend.h"

namespace varnel::platform {

// A sound device for tests that plays nothing and counts what it was asked.
class NullAudio : public AudioBackend {
 public:
  bool Available() const override { return available; }
  int LoadWave(std::span<const uint8_t> /*wav*/) override { return loaded++; }
  // Voices are numbered by play, from 0.
  int Play(int handle) override {
    played.push_back(handle);
    return static_cast<int>(played.size()) - 1;
  }
  void Stop(int voice) override { stopped.push_back(voice); }
  void Beep() override { ++beeps; }
  void SetVolume(double v) override { volume = v; }

  bool available = true;
  int loaded = 0;
  int beeps = 0;
  double volume = 1;
  std::vector<int> played;   // cue handles, in order
  std::vector<int> stopped;  // voices, in order
};

}  // namespace varnel::platform
