#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace varnel::sdl {

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(16);
  // The beep: 0.15 s of a soft 880 Hz tone with short fades.
  int freq = 44100, channels = 2;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  int n = freq * 15 / 100;
  beepSamples_.resize(static_cast<size_t>(n) * channels);
  for (int i = 0; i < n; ++i) {
    double env = std::min(1.0, std::min(i, n - i) / (freq * 0.01));
    auto v = static_cast<int16_t>(9000 * env * std::sin(2 * M_PI * 880 * i / freq));
    for (int c = 0; c < channels; ++c) beepSamples_[static_cast<size_t>(i) * channels + c] = v;
  }
  beep_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(beepSamples_.data()),
                            static_cast<Uint32>(beepSamples_.size() * sizeof(int16_t)));
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  if (beep_) Mix_FreeChunk(beep_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::LoadWave(std::span<const uint8_t> wav) {
  if (!open_ || wav.empty()) return -1;
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return -1;
  chunks_.push_back(chunk);
  return static_cast<int>(chunks_.size()) - 1;
}

void SdlAudio::PlayChunk(Mix_Chunk* chunk) {
  if (Mix_PlayChannel(-1, chunk, 0) < 0) {
    // Every channel busy: add more, so no cue is cut short; the new ones
    // start at full volume.
    Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
    Mix_Volume(-1, volume_);
    Mix_PlayChannel(-1, chunk, 0);
  }
}

void SdlAudio::Play(int handle) {
  if (!open_ || handle < 0 || handle >= static_cast<int>(chunks_.size())) return;
  PlayChunk(chunks_[handle]);
}

void SdlAudio::Beep() {
  if (open_ && beep_) PlayChunk(beep_);
}

void SdlAudio::SetVolume(double volume) {
  volume_ = static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5);
  if (open_) Mix_Volume(-1, volume_);
}

}  // namespace varnel::sdl
