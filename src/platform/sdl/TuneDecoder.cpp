/*
 * Decodes a Vorbis tune on a background thread into compact blocks and serves it as a seekable WAV
 * file that exists only as a header plus those blocks. Open checks the tune, settles the loop and
 * starts the thread; NewStream can be called at once, since the final length is known and a read
 * waits for frames still to come. The streams borrow the blocks and the stop flag, so they must be
 * closed before Close, and the caller's bytes must stay unchanged until the thread has ended.
 */
#include "platform/sdl/TuneDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace varnel::sdl {
namespace {

// A tag's value as a frame count, or -1.
long long TagFrames(vorbis_comment* comments, const char* tag) {
  const char* value = comments ? vorbis_comment_query(comments, tag, 0) : nullptr;
  if (!value || !*value) return -1;
  char* end = nullptr;
  long long n = std::strtoll(value, &end, 10);
  // The whole value must be a number: "1200" gives 1200, while "1200x" or "-5" counts as no tag.
  return end && *end == '\0' && n >= 0 ? n : -1;
}

// WAV numbers are little-endian whatever the machine: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// The WAV header of a 16-bit stereo tune, with a sampler chunk naming the
// loop when it is not the whole tune.
std::vector<uint8_t> WavHeader(size_t frames, int rate, size_t loopStart, size_t loopEnd) {
  bool loop = loopStart != 0 || loopEnd != frames;
  std::vector<uint8_t> h;
  uint32_t data = static_cast<uint32_t>(frames * 4);
  PutTag(h, "RIFF");
  // Counts what follows this field: "WAVE" 4, the format chunk 24, the sampler chunk 8 + 60 if
  // present, the data chunk's head 8, then the samples.
  Put32(h, 4 + 24 + (loop ? 68 : 0) + 8 + data);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  Put32(h, 16);
  Put16(h, 1);  // PCM
  Put16(h, 2);
  Put32(h, static_cast<uint32_t>(rate));
  Put32(h, static_cast<uint32_t>(rate) * 4);
  Put16(h, 4);
  Put16(h, 16);
  if (loop) {
    PutTag(h, "smpl");
    Put32(h, 60);
    // Seven fields, all zero but the third, the sample period in nanoseconds: 22675 at 44100 Hz.
    for (int i = 0; i < 7; ++i) Put32(h, i == 2 ? 1000000000u / static_cast<uint32_t>(rate) : 0);
    Put32(h, 1);  // one loop
    Put32(h, 0);  // no extra data
    Put32(h, 0);  // its id
    Put32(h, 0);  // forward
    Put32(h, static_cast<uint32_t>(loopStart));
    Put32(h, static_cast<uint32_t>(loopEnd - 1));  // the last frame played
    Put32(h, 0);
    Put32(h, 0);  // for ever
  }
  PutTag(h, "data");
  Put32(h, data);
  return h;
}

// The stream's state: the header, then the frames decoded a block at a time.
struct Stream {
  std::vector<uint8_t> header;
  const CompactPcm* pcm;
  size_t frames;
  const std::atomic<bool>* closing;
  int64_t at = 0;
  // SIZE_MAX stands for no block held, so the first read decodes one.
  size_t block = SIZE_MAX, blockFrames = 0;
  std::vector<int16_t> samples = std::vector<int16_t>(2 * CompactPcm::kBlockFrames);

  int64_t Size() const { return static_cast<int64_t>(header.size() + frames * 4); }
  // Waits until the frame is decoded; false when it never will be.
  bool Ready(size_t frame) const {
    while (frame >= pcm->Frames()) {
      // The count is read again because the last frames may have been added between the loop's
      // test and Finished().
      if (pcm->Finished() || closing->load()) return frame < pcm->Frames();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  size_t Read(uint8_t* out, size_t bytes) {
    size_t done = 0;
    while (done < bytes && at < Size()) {
      if (at < static_cast<int64_t>(header.size())) {
        size_t n = std::min(bytes - done, header.size() - static_cast<size_t>(at));
        std::memcpy(out + done, header.data() + at, n);
        done += n, at += static_cast<int64_t>(n);
        continue;
      }
      // Reads may begin inside a frame: sample byte 10 lies in frame 2. Only the wait and the
      // choice of block go by frames; the copy goes by bytes.
      size_t byte = static_cast<size_t>(at) - header.size(), frame = byte / 4;
      if (!Ready(frame)) break;
      size_t b = frame / CompactPcm::kBlockFrames;
      if (b != block) {
        blockFrames = pcm->DecodeBlock(b, samples.data());
        block = blockFrames > 0 ? b : SIZE_MAX;
      }
      size_t end = (b * CompactPcm::kBlockFrames + blockFrames) * 4;
      if (byte >= end) break;
      // One copy stops at the caller's space, the block's end or the tune's end, whichever is
      // nearest; the loop then goes on to the next block.
      size_t n = std::min({bytes - done, end - byte, static_cast<size_t>(Size() - at)});
      std::memcpy(
          out + done,
          reinterpret_cast<const uint8_t*>(samples.data()) + (byte - b * CompactPcm::kBlockFrames * 4), n);
      done += n, at += static_cast<int64_t>(n);
    }
    return done;
  }
};

Stream* Of(SDL_RWops* rw) {
  return static_cast<Stream*>(rw->hidden.unknown.data1);
}

// The file's bytes as the Vorbis decoder reads them.
struct Source {
  const std::string* bytes;
  size_t at = 0;
};

const ov_callbacks kFromMemory = {
    [](void* out, size_t size, size_t count, void* from) -> size_t {
      auto* s = static_cast<Source*>(from);
      // Only whole items are handed out. The seek below keeps the position within the bytes, so
      // the subtraction cannot wrap.
      size_t n = size ? std::min(count, (s->bytes->size() - s->at) / size) : 0;
      std::memcpy(out, s->bytes->data() + s->at, n * size);
      s->at += n * size;
      return n;
    },
    [](void* from, ogg_int64_t offset, int whence) -> int {
      auto* s = static_cast<Source*>(from);
      int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<int64_t>(s->at)
                                          : static_cast<int64_t>(s->bytes->size());
      int64_t to = base + offset;
      if (to < 0 || to > static_cast<int64_t>(s->bytes->size())) return -1;
      s->at = static_cast<size_t>(to);
      return 0;
    },
    nullptr,
    [](void* from) -> long { return static_cast<long>(static_cast<Source*>(from)->at); },
};

}  // namespace

bool TuneDecoder::Open(const std::string& bytes, int rate) {
  Close();
  // Both live on the heap because the decoder keeps the source's address, which must not change
  // when ownership moves to the thread.
  auto source = std::make_unique<Source>(Source{&bytes});
  auto file = std::make_unique<OggVorbis_File>();
  if (ov_open_callbacks(source.get(), file.get(), nullptr, 0, kFromMemory) != 0) return false;
  vorbis_info* info = ov_info(file.get(), -1);
  ogg_int64_t total = ov_pcm_total(file.get(), -1);
  // Only what the device plays as it is, and no longer than a WAV can say.
  if (!info || info->channels != 2 || info->rate != rate || total <= 0 || total > (1ll << 29) ||
      ov_streams(file.get()) != 1) {
    ov_clear(file.get());
    return false;
  }
  total_ = static_cast<size_t>(total);
  rate_ = rate;
  vorbis_comment* tags = ov_comment(file.get(), -1);
  long long start = TagFrames(tags, "LOOPSTART"), length = TagFrames(tags, "LOOPLENGTH");
  // LOOPLENGTH wins over LOOPEND: start 1000 and length 5000 end the loop at 6000, the first frame
  // outside it.
  long long end = length > 0 ? std::max(start, 0ll) + length : TagFrames(tags, "LOOPEND");
  if (start < 0) start = 0;
  // A missing, empty or overlong loop becomes the whole tune, which also leaves the sampler chunk
  // out.
  if (end <= start || end > total) start = 0, end = total;
  loopStart_ = static_cast<size_t>(start);
  loopEnd_ = static_cast<size_t>(end);
  // The store and the flag must be ready before the thread starts, as it uses both.
  pcm_ = std::make_unique<CompactPcm>(total_);
  stop_ = false;
  thread_ = std::thread([this, f = std::move(file), source = std::move(source)] {
    std::vector<int16_t> buffer(2 * 4096);
    int section = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
      long got = ov_read(f.get(), reinterpret_cast<char*>(buffer.data()),
                         static_cast<int>(buffer.size() * sizeof(int16_t)), SDL_BYTEORDER == SDL_BIG_ENDIAN,
                         2, 1, &section);
      // OV_HOLE is negative, so it must be tested before the check that ends the loop.
      if (got == OV_HOLE) continue;  // a gap in the stream: go on after it
      if (got <= 0) break;
      pcm_->Append(buffer.data(), static_cast<size_t>(got) / 4);
    }
    // Reached however the loop ends, so that a reader waiting for frames that will not come gives
    // up.
    pcm_->Finish();
    ov_clear(f.get());
    // SDL did not start this thread, so its per-thread data has to be freed by hand.
    SDL_TLSCleanup();
  });
  return true;
}

SDL_RWops* TuneDecoder::NewStream() {
  if (!pcm_) return nullptr;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 =
      new Stream{WavHeader(total_, rate_, loopStart_, loopEnd_), pcm_.get(), total_, &stop_};
  rw->size = [](SDL_RWops* r) -> Sint64 { return Of(r)->Size(); };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    Stream* s = Of(r);
    // A target before the start is refused, one past the end is clamped to it.
    int64_t to = whence == RW_SEEK_SET ? offset : whence == RW_SEEK_CUR ? s->at + offset : s->Size() + offset;
    if (to < 0) return SDL_SetError("seek before the tune");
    s->at = std::min(to, s->Size());
    return s->at;
  };
  rw->read = [](SDL_RWops* r, void* out, size_t size, size_t count) -> size_t {
    if (size == 0) return 0;
    return Of(r)->Read(static_cast<uint8_t*>(out), size * count) / size;
  };
  rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* r) -> int {
    delete Of(r);
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

void TuneDecoder::WaitDone() {
  if (thread_.joinable()) thread_.join();
}

void TuneDecoder::Close() {
  // Set before the join, so the thread quits after its current block instead of decoding the rest.
  // The store is freed only after the join, since the thread appends to it.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  pcm_.reset();
}

}  // namespace varnel::sdl
