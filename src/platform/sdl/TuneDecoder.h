#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/CompactPcm.h"

namespace varnel::sdl {

// Decodes an Ogg Vorbis tune once, on a thread of its own, into a lossless
// compact form (CompactPcm), and serves it to SDL_mixer as a plain WAV
// stream: decoding Vorbis while playing cost more than all the rest of the
// sound, and playing the compact form costs next to nothing. The stream
// carries the tune's LOOPSTART / LOOPLENGTH (or LOOPEND) tags as its loop.
// Reads that run ahead of the decoding (only just after start-up) wait for it.
class TuneDecoder {
 public:
  TuneDecoder() = default;
  ~TuneDecoder() { Close(); }
  TuneDecoder(const TuneDecoder&) = delete;
  TuneDecoder& operator=(const TuneDecoder&) = delete;

  // Starts decoding a stereo tune at `rate` frames a second from the file's
  // bytes, which must stay as they are until Close; false when they are no
  // such Vorbis tune (it is then left to SDL_mixer as it is).
  bool Open(const std::string& bytes, int rate);
  // A WAV stream over the tune, for Mix_LoadMUSType_RW (which frees it).
  // Valid while the decoder is open.
  SDL_RWops* NewStream();
  // Stops the decoding and frees the tune.
  void Close();

  // For tests and benchmarks.
  const CompactPcm* Pcm() const { return pcm_.get(); }
  void WaitDone();
  size_t LoopStart() const { return loopStart_; }
  size_t LoopEnd() const { return loopEnd_; }

 private:
  std::unique_ptr<CompactPcm> pcm_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  size_t total_ = 0, loopStart_ = 0, loopEnd_ = 0;
  int rate_ = 0;
};

}  // namespace varnel::sdl
