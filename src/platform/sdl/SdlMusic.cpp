#include "platform/sdl/SdlMusic.h"

#include <cstdio>

#include "platform/FileRead.h"
#include "platform/sdl/SdlAudio.h"

namespace varnel::sdl {
namespace {

// The game's tune is a few hundred KB; anything past this is not a tune.
constexpr size_t kTuneLimit = size_t{16} << 20;

}  // namespace

SdlMusic::~SdlMusic() {
  if (tune_) Mix_FreeMusic(tune_);
  decoded_.Close();
}

bool SdlMusic::Ready(int /*channels*/, int /*sampleRate*/, int /*bitsPerSample*/, float /*bufferSeconds*/) {
  // The device is opened once for cues and music alike.
  // The game's failure beep says what went wrong; nothing is printed here.
  ready_ = audio_.Available();
  if (ready_) SetVolume(1.0);
  return ready_;
}

bool SdlMusic::TuneLoad(const std::string& path) {
  if (!ready_) return false;
  if (tune_) Mix_FreeMusic(tune_);
  tune_ = nullptr;
  decoded_.Close();
  // The player streams from what it is given: hand it the file's bytes, read
  // with a bound, never the name (a FIFO, a link to a device or a huge file
  // would stall start-up or fill the memory).
  platform::FileRead file = platform::ReadRegularFile(path, kTuneLimit);
  if (!file.ok) {
    // A missing tune is said by the game's beep; anything else needs its reason.
    if (!file.missing) std::fprintf(stderr, "varnel: the tune %s %s\n", path.c_str(), file.why.c_str());
    return false;
  }
  tuneBytes_ = std::move(file.bytes);
  // A Vorbis tune is decoded once and played from its compact form; any
  // other is the player's to stream.
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The stream is 16-bit stereo at the device's rate; the player converts
  // it to the device's sample format (floats, where the mix has head-room).
  if (Mix_QuerySpec(&rate, &format, &channels) && channels == 2 && decoded_.Open(tuneBytes_, rate)) {
    if (SDL_RWops* stream = decoded_.NewStream()) tune_ = Mix_LoadMUSType_RW(stream, MUS_WAV, 1);
    if (!tune_) decoded_.Close();
  }
  if (!tune_) {
    SDL_RWops* rw = SDL_RWFromConstMem(tuneBytes_.data(), static_cast<int>(tuneBytes_.size()));
    tune_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  }
  return tune_ != nullptr;
}

void SdlMusic::SetVolume(double volume) {
  if (ready_) Mix_VolumeMusic(static_cast<int>(volume * kTuneLevel * MIX_MAX_VOLUME + 0.5));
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
  decoded_.Close();
  return true;
}

bool SdlMusic::Release() {
  if (!ready_) return false;
  ready_ = false;
  return true;
}

}  // namespace varnel::sdl
