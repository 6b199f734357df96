/*
 * Plays cues through SDL_mixer and tells one play from another by voice numbers. LoadWave returns
 * a handle at once while a thread converts the wave; Chunk joins that thread before the result is
 * used, and Play records a new voice for the mixer channel it got, which Stop later looks up. If
 * the device does not open, open_ stays false and loads and plays answer -1.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace varnel::sdl {

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(16);
  int freq = 44100, channels = 2;
  Uint16 format = 0;
  // The device may differ from what was asked for, so the code below works from the values
  // reported here.
  Mix_QuerySpec(&freq, &format, &channels);
  channels_ = channels;
  const bool floats = format == AUDIO_F32SYS;
  if (floats) {
    limiter_.emplace(kMixGain, kMixCeiling, freq);
    // Master uses limiter_ and channels_, so both are set before the mixer's audio thread can call
    // it.
    Mix_RegisterEffect(MIX_CHANNEL_POST, &SdlAudio::Master, nullptr, this);
  }
  // The beep: 0.15 s of a soft 880 Hz tone with short fades.
  const int n = freq * 15 / 100;
  const size_t bytes = floats ? sizeof(float) : sizeof(int16_t);
  beepSamples_.resize(static_cast<size_t>(n) * channels * bytes);
  for (int i = 0; i < n; ++i) {
    // At 44100 Hz the tone has 6615 frames; the envelope rises over the first 441 and falls over
    // the last 441, 10 ms each.
    const double env = std::min(1.0, std::min(i, n - i) / (freq * 0.01));
    const double v = 0.275 * env * std::sin(2 * M_PI * 880 * i / freq);
    for (int c = 0; c < channels; ++c) {
      uint8_t* at = beepSamples_.data() + (static_cast<size_t>(i) * channels + c) * bytes;
      if (floats) {
        const float f = static_cast<float>(v);
        std::memcpy(at, &f, sizeof f);
      } else {
        const auto s16 = static_cast<int16_t>(std::lround(v * 32767));
        std::memcpy(at, &s16, sizeof s16);
      }
    }
  }
  // The chunk points into beepSamples_ without copying, so the vector must stay unchanged for as
  // long as beep_ is in use.
  beep_ = Mix_QuickLoad_RAW(beepSamples_.data(), static_cast<Uint32>(beepSamples_.size()));
}

void SdlAudio::Master(int /*channel*/, void* stream, int length, void* self) {
  auto* audio = static_cast<SdlAudio*>(self);
  // The length is in bytes: 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
  const int frames = length / static_cast<int>(sizeof(float)) / audio->channels_;
  audio->limiter_->Process(static_cast<float*>(stream), frames, audio->channels_);
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  // Going through Chunk joins the conversion of cues that were never played too; destroying a
  // thread that is still joinable would end the program. Chunks are freed before the mixer closes.
  for (auto& cue : cues_)
    if (Mix_Chunk* c = Chunk(static_cast<int>(&cue - cues_.data()))) Mix_FreeChunk(c);
  if (beep_) Mix_FreeChunk(beep_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::LoadWave(std::span<const uint8_t> wav) {
  // Only a RIFF WAVE can be a cue; the rest is found out while converting.
  if (!open_ || wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
      std::memcmp(wav.data() + 8, "WAVE", 4) != 0 || wav.size() > static_cast<size_t>(INT32_MAX))
    return -1;
  auto cue = std::make_unique<Cue>();
  // The conversion runs on after this method returns, so it needs its own copy of the bytes.
  cue->wav.assign(wav.begin(), wav.end());
  // This pointer stays good when cues_ grows, since the vector moves only the unique_ptrs.
  Cue* c = cue.get();
  c->converting = std::thread([c] {
    SDL_RWops* rw = SDL_RWFromConstMem(c->wav.data(), static_cast<int>(c->wav.size()));
    // A wave that fails here leaves a null chunk behind a handle already given out; Play then
    // answers -1.
    c->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    c->wav = {};
    SDL_TLSCleanup();  // SDL's error text for this thread, which SDL did not start
  });
  cues_.push_back(std::move(cue));
  return static_cast<int>(cues_.size()) - 1;
}

Mix_Chunk* SdlAudio::Chunk(int handle) {
  if (handle < 0 || handle >= static_cast<int>(cues_.size())) return nullptr;
  Cue& cue = *cues_[handle];
  if (cue.converting.joinable()) cue.converting.join();
  return cue.chunk;
}

int SdlAudio::PlayChunk(Mix_Chunk* chunk) {
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    // Every channel busy: add more, so no cue is cut short; the new ones
    // start at full volume.
    Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
    Mix_Volume(-1, volume_);
    channel = Mix_PlayChannel(-1, chunk, 0);
  }
  return channel;
}

int SdlAudio::Play(int handle) {
  Mix_Chunk* chunk = open_ ? Chunk(handle) : nullptr;
  const int channel = chunk ? PlayChunk(chunk) : -1;
  if (channel < 0) return -1;
  if (channelVoice_.size() <= static_cast<size_t>(channel))
    channelVoice_.resize(static_cast<size_t>(channel) + 1);
  // Numbering starts again at 1 after the largest int, because 0 marks a channel without a voice.
  lastVoice_ = lastVoice_ == INT32_MAX ? 1 : lastVoice_ + 1;
  channelVoice_[static_cast<size_t>(channel)] = lastVoice_;
  return lastVoice_;
}

void SdlAudio::Stop(int voice) {
  if (!open_ || voice <= 0) return;
  for (size_t channel = 0; channel < channelVoice_.size(); ++channel) {
    if (channelVoice_[channel] != voice) continue;
    channelVoice_[channel] = 0;
    // A voice that ended by itself leaves its number behind, hence the check that the channel
    // still plays.
    if (Mix_Playing(static_cast<int>(channel))) Mix_FadeOutChannel(static_cast<int>(channel), kStopFadeMs);
    return;
  }
}

void SdlAudio::Beep() {
  if (!open_ || !beep_) return;
  // The beep has no voice: no stop of a cue that sounded on its channel before reaches it.
  const int channel = PlayChunk(beep_);
  if (channel >= 0 && static_cast<size_t>(channel) < channelVoice_.size())
    channelVoice_[static_cast<size_t>(channel)] = 0;
}

void SdlAudio::SetVolume(double volume) {
  // Adding 0.5 rounds to the nearest step: 0.7 gives 89.6, then 90.1, cut to 90. The value is kept
  // for channels added later.
  volume_ = static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5);
  if (open_) Mix_Volume(-1, volume_);
}

}  // namespace varnel::sdl
