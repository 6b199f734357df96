#include "platform/sdl/SdlMusic.h"

#include "platform/sdl/SdlAudio.h"

namespace varnel::sdl {

SdlMusic::~SdlMusic() {
  if (tune_) Mix_FreeMusic(tune_);
}

bool SdlMusic::Ready(int /*channels*/, int /*sampleRate*/, int /*bitsPerSample*/, float /*bufferSeconds*/) {
  // The device is opened once for cues and music alike.
  // The game's failure beep says what went wrong; nothing is printed here.
  ready_ = audio_.Available();
  return ready_;
}

bool SdlMusic::TuneLoad(const std::string& path) {
  if (!ready_) return false;
  if (tune_) Mix_FreeMusic(tune_);
  tune_ = Mix_LoadMUS(path.c_str());
  return tune_ != nullptr;
}

void SdlMusic::SetVolume(double volume) {
  if (ready_) Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5));
}

void SdlMusic::Start(int /*startSample*/, int fadeInMs) {
  if (!tune_) return;
  // Always from the beginning of the tune.
  if (fadeInMs > 0)
    Mix_FadeInMusic(tune_, loop_ ? -1 : 1, fadeInMs);
  else
    Mix_PlayMusic(tune_, loop_ ? -1 : 1);
}

void SdlMusic::Stop() {
  if (ready_) Mix_HaltMusic();
}

void SdlMusic::Pause(bool paused) {
  if (!ready_) return;
  if (paused)
    Mix_PauseMusic();
  else
    Mix_ResumeMusic();
}

bool SdlMusic::TuneRelease() {
  if (!ready_) return false;
  if (tune_) {
    Mix_HaltMusic();
    Mix_FreeMusic(tune_);
    tune_ = nullptr;
  }
  return true;
}

bool SdlMusic::Release() {
  if (!ready_) return false;
  ready_ = false;
  return true;
}

}  // namespace varnel::sdl
