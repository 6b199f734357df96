// The tune as the player hears it, through SDL's disk audio driver: the real
// program enters a quiet bout and the tune plays past its loop point. Where
// the tune ends the output must go on with its beginning, sample for sample,
// so the loop has no gap and no step. The device mixes in floats and the
// mix's master gain and the tune's level scale every sample, so a heard
// sample is the tune's sample times both (the tune alone never reaches the
// limiter).
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlMusic.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

std::vector<int16_t> DecodeTune(const std::string& path) {
  OggVorbis_File file;
  std::vector<int16_t> out;
  if (ov_fopen(path.c_str(), &file) != 0) return out;
  std::vector<char> buffer(16384);
  int section = 0;
  long got;
  while ((got = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section)) > 0)
    out.insert(out.end(), reinterpret_cast<int16_t*>(buffer.data()),
               reinterpret_cast<int16_t*>(buffer.data() + got));
  ov_clear(&file);
  return out;
}

TEST(TuneLoop, TheEndGoesOnWithTheBeginningSampleForSample) {
  std::vector<int16_t> tune = DecodeTune(VARNEL_SOURCE_DIR "/data/music/2.ptcop");
  ASSERT_GT(tune.size(), 2u * 44100);
  auto dir = testing::TempDir("tune-loop");
  std::string heard = (dir / "heard.raw").string();
  // The disk driver writes a buffer every millisecond: some twenty times as
  // fast as it plays, so a few seconds of the game hear the loop point.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);
  auto run = testing::RunGameAt(
      VARNEL_EXE, testing::ClickToBout(testing::BoutMode::Training, 2, 4, {6}, testing::Click(5, 320, 40)),
      {"--frames", "600"}, "", false);
  for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
    ::unsetenv(name);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::ifstream in(heard, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out(bytes.size() / sizeof(float));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  std::filesystem::remove_all(dir);
  ASSERT_GT(out.size(), tune.size() + 2u * 44100) << "the run did not play past the loop point";

  // The tune's last 2048 frames, then its first 2048, somewhere in what was heard.
  const size_t n = 2 * 2048;
  std::vector<int16_t> seam(tune.end() - static_cast<std::ptrdiff_t>(n), tune.end());
  seam.insert(seam.end(), tune.begin(), tune.begin() + static_cast<std::ptrdiff_t>(n));
  const float gain = sdl::SdlAudio::kMixGain *
                     static_cast<float>(static_cast<int>(sdl::SdlMusic::kTuneLevel * MIX_MAX_VOLUME + 0.5)) /
                     MIX_MAX_VOLUME;
  auto same = [&](float heardSample, int16_t sample) {
    return std::fabs(heardSample - sample / 32768.0f * gain) <= 1e-6f;
  };
  bool found = false;
  for (size_t at = 0; !found && at + seam.size() <= out.size(); at += 2) {
    if (!same(out[at], seam[0])) continue;
    found = true;
    for (size_t i = 1; found && i < seam.size(); ++i) found = same(out[at + i], seam[i]);
  }
  EXPECT_TRUE(found) << "the tune's end is not followed by its beginning";
  // And the seam is no test of silence: the tune sounds on both sides of it.
  int loud = 0;
  for (int16_t s : seam) loud += std::abs(s) > 64;
  EXPECT_GT(loud, static_cast<int>(seam.size() / 4));
}

}  // namespace
}  // namespace varnel
