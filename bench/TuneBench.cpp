// The tune: decoding it once into its compact form (at start-up, on a thread
// of its own), and playing one second of it from that form through the WAV
// stream SDL_mixer reads, against decoding one second of the Ogg Vorbis file
// as it was played before. The playing figure over one second is the share
// of a core the tune costs.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/TuneDecoder.h"

namespace varnel {
namespace {

const char* kTune = VARNEL_SOURCE_DIR "/data/music/2.ptcop";

const std::string& TuneBytes() {
  static const std::string bytes = [] {
    std::ifstream in(kTune, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

void BM_TuneDecodeOnce(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    sdl::TuneDecoder decoder;
    if (!decoder.Open(TuneBytes(), 44100)) state.SkipWithError("no tune");
    decoder.WaitDone();
    bytes = decoder.Pcm()->CodedBytes();
  }
  state.counters["coded_MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_TuneDecodeOnce)->Unit(benchmark::kMillisecond);

// One second of the tune as SDL_mixer reads it, in the device's buffer size.
void BM_TunePlayOneSecond(benchmark::State& state) {
  sdl::TuneDecoder decoder;
  if (!decoder.Open(TuneBytes(), 44100)) state.SkipWithError("no tune");
  decoder.WaitDone();
  SDL_RWops* stream = decoder.NewStream();
  std::vector<char> buffer(4096);
  int64_t size = SDL_RWsize(stream), at = 44;
  for (auto _ : state) {
    for (int i = 0; i < 44100 / 1024 + 1; ++i) {
      if (at + 4096 > size) at = 44;
      SDL_RWseek(stream, at, RW_SEEK_SET);
      benchmark::DoNotOptimize(SDL_RWread(stream, buffer.data(), 1, buffer.size()));
      at += 4096;
    }
  }
  SDL_RWclose(stream);
}
BENCHMARK(BM_TunePlayOneSecond)->Unit(benchmark::kMicrosecond);

// One second decoded from the Ogg Vorbis file, as the music player did.
void BM_TuneVorbisOneSecond(benchmark::State& state) {
  OggVorbis_File file;
  if (ov_fopen(kTune, &file) != 0) state.SkipWithError("no tune");
  std::vector<char> buffer(4096);
  int section = 0;
  for (auto _ : state) {
    for (long left = 44100 * 4; left > 0;) {
      long got = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
      if (got <= 0) {
        ov_raw_seek(&file, 0);
        continue;
      }
      left -= got;
    }
  }
  ov_clear(&file);
}
BENCHMARK(BM_TuneVorbisOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnel
