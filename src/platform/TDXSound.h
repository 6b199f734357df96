#pragma once

#include "platform/AudioBackend.h"

namespace varnel {

// The sound device. It sets itself up when made; if that fails, every cue is
// skipped without a word.
class TDXSound {
 public:
  explicit TDXSound(platform::AudioBackend* audio) : audio_(audio) {}
  bool Initialized() const { return audio_ && audio_->Available(); }
  platform::AudioBackend* Audio() const { return audio_; }

 private:
  platform::AudioBackend* audio_;
};

}  // namespace varnel
