// The sound mix leaves head-room and never clips: the limiter at its end,
// and a real bout with cues over the tune recorded through SDL's disk audio
// driver, whose loudest sample stays below full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/PeakLimiter.h"
#include "platform/sdl/SdlAudio.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

TEST(PeakLimiter, QuietPassesAtTheMasterGainLoudStaysUnderTheCeilingThenLetsGo) {
  constexpr int kRate = 44100;
  platform::PeakLimiter limiter(0.5f, 0.891f, kRate);
  // Stereo: a quiet tone, three summed cues at full scale for 0.1 s, quiet again.
  std::vector<float> in;
  for (int i = 0; i < kRate; ++i) {
    const float tone = 0.8f * std::sin(0.05f * i);
    const float burst = i >= kRate / 4 && i < kRate / 4 + kRate / 10 ? 3.0f * std::sin(0.03f * i) : 0.0f;
    in.push_back(tone + burst);
    in.push_back(-(tone + burst));
  }
  std::vector<float> out = in;
  limiter.Process(out.data(), kRate, 2);
  EXPECT_LE(Peak(out), 0.891f);
  // Before the burst the gain is the master gain alone; well after it, again.
  for (size_t i : {size_t{0}, size_t{1000}, size_t{kRate / 4 * 2 - 2}, size_t{kRate * 2 - 2}})
    EXPECT_FLOAT_EQ(out[i], 0.5f * in[i]) << i;
  // During the burst it is turned down, not cut flat: it keeps its shape.
  const size_t mid = (kRate / 4 + kRate / 20) * 2;
  EXPECT_GT(Peak(out, mid - 2000, mid + 2000), 0.8f);
  EXPECT_LT(std::fabs(out[mid]), 0.891f);
}

// Versus, player 1 with the first magic weapon: a shot hits player 2
// (MagicHit), then both walk in and strike each other in the same ticks
// (two Hits at once), all over the tune from the bout's Start on.
constexpr const char* kBout =
    "0 pad attach\n"
    "2 mouse down left 100 150\n3 mouse up left 100 150\n"
    "5 mouse down left 430 130\n6 mouse up left 430 130\n"
    "8 mouse down left 320 40\n9 mouse up left 320 40\n"
    "11 mouse down left 320 455\n12 mouse up left 320 455\n"
    "14 mouse down left 320 455\n15 mouse up left 320 455\n"
    "15 pad axis 0 -32768\n16 key Down down\n16 key Z down\n18 key Z up\n18 key Down up\n"
    "100 key Right down\n150 pad axis 0 0\n200 key Right up\n"
    "205 key Z down\n205 pad button 0 down\n208 key Z up\n208 pad button 0 up\n"
    "280 key Z down\n280 pad button 0 down\n283 key Z up\n283 pad button 0 up\n";

TEST(MixLevel, ABoutWithCuesOverTheTuneStaysBelowFullScale) {
  const auto dir = testing::TempDir("mix");
  const std::string audio = (dir / "bout.f32").string();
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
  // In real time, so that the cues fall on the tune as in a game.
  auto run = testing::RunGame(kBout, {"--frames", "330", "--trace", "-"}, "", false);
  for (const char* v : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"}) ::unsetenv(v);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 330u);
  std::string cues;
  for (const std::string& l : run.lines)
    if (JsonField(l, "music") == "\"playing\"") cues += JsonField(l, "cues");
  EXPECT_NE(cues.find("[\"Start\"]"), std::string::npos) << cues;
  EXPECT_NE(cues.find("[\"MagicHit\"]"), std::string::npos) << cues;
  EXPECT_NE(cues.find("[\"Hit\",\"Hit\"]"), std::string::npos) << cues;

  // The device mixes in floats, and the disk driver writes what it gets.
  std::ifstream in(audio, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  ASSERT_GT(samples.size(), 44100u * 2 * 4) << "at least four seconds of sound";
  const float peak = Peak(samples);
  std::printf("[mix] the bout's peak over the tune: %.2f dBFS\n", 20 * std::log10(peak));
  EXPECT_GT(peak, 0.4f) << "the bout was heard";
  EXPECT_LE(peak, sdl::SdlAudio::kMixCeiling);
  EXPECT_LT(peak, 1.0f);
  std::filesystem::remove_all(dir);
}

// The bout above, recorded twice through the disk driver: once with the
// cues alone (music at 0) and once with the music alone (cues at 0); the mix
// is linear below the limiter, so each part is what it is in the full mix at
// the default volumes (100/100). The runs line up on their first sound: the
// first OK cue, and the tune's start with the bout's Start cue.
struct Recorded {
  std::vector<float> samples;                     // stereo, interleaved
  std::vector<std::pair<int, std::string>> cues;  // tick, cues started
};

// The bout above and then single strikes: player 1's slash (one Hit), its
// low slash (a Hit, and its shot's MagicHit).
const std::string kLevelsBout =
    std::string(kBout) +
    "340 key Z down\n343 key Z up\n400 key Down down\n400 key Z down\n403 key Z up\n"
    "403 key Down up\n";

Recorded RecordBout(const std::string& config) {
  const auto dir = testing::TempDir("mix-part");
  const std::string audio = (dir / "part.f32").string();
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
  auto run =
      testing::RunGame(kLevelsBout, {"--frames", "480", "--trace", "-", "--config", config}, "", false);
  for (const char* v : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"}) ::unsetenv(v);
  Recorded r;
  EXPECT_EQ(run.status, 0) << run.errors;
  for (size_t i = 0; i < run.lines.size(); ++i)
    if (JsonField(run.lines[i], "cues") != "[]")
      r.cues.push_back({int(i) + 1, JsonField(run.lines[i], "cues")});
  std::ifstream in(audio, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  r.samples.resize(bytes.size() / sizeof(float));
  std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * sizeof(float));
  return r;
}

constexpr int kRate = 44100;

// The first stereo frame at or after `from` louder than `threshold`.
size_t Onset(const std::vector<float>& s, size_t from, float threshold) {
  for (size_t i = from * 2; i + 1 < s.size(); i += 2)
    if (std::fabs(s[i]) > threshold || std::fabs(s[i + 1]) > threshold) return i / 2;
  return SIZE_MAX;
}

// The level in dBFS (RMS of both channels) of `frames` frames from `at`.
double Level(const std::vector<float>& s, size_t at, size_t frames) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = at * 2; i < (at + frames) * 2 && i < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
  return n ? 10 * std::log10(std::max(sum / n, 1e-20)) : -200;
}

// The music's loudest 150 ms anywhere after it starts stands for "the music
// under a cue": a cue that clears it clears whatever lies under it, and the
// two runs need not line up in time (the disk driver runs in real time, which
// a busy machine stretches). The cues are found in their own run by sound:
// each sound, from an onset to 50 ms of silence, is measured by its loudest
// 150 ms. Cues started close together are one sound (the bout's opening ones,
// the last hit and shot); a busy machine only pulls sounds further apart.
TEST(MixLevel, EachCueStandsAtLeast6dBOverTheMusicUnderItAtTheDefaultVolumes) {
  const auto dir = testing::TempDir("mix-levels");
  std::filesystem::create_directories(dir / "cues");
  std::filesystem::create_directories(dir / "music");
  std::ofstream(dir / "cues" / "settings.ini") << "[audio]\nmusic = 0\n";
  std::ofstream(dir / "music" / "settings.ini") << "[audio]\ncues = 0\n";
  const Recorded cues = RecordBout((dir / "cues").string());
  const Recorded music = RecordBout((dir / "music").string());
  ASSERT_EQ(cues.cues, music.cues) << "the same bout in both";
  const size_t window = kRate * 150 / 1000;
  const size_t musicZero = Onset(music.samples, 0, 1e-4f);
  ASSERT_NE(musicZero, SIZE_MAX);
  double tune = -200;
  for (size_t m = musicZero; m + window <= music.samples.size() / 2; m += kRate / 100)
    tune = std::max(tune, Level(music.samples, m, window));
  ASSERT_GT(tune, -60.0) << "the tune is heard";
  std::vector<double> levels;
  const float quiet = 1e-3f;
  for (size_t at = Onset(cues.samples, 0, quiet); at != SIZE_MAX;) {
    double loudest = -200;
    for (size_t c = at; c < at + kRate / 10; c += kRate / 1000)
      loudest = std::max(loudest, Level(cues.samples, c, window));
    levels.push_back(loudest);
    size_t end = at, silent = 0;
    for (; end * 2 + 1 < cues.samples.size() && silent < size_t(kRate / 20); ++end)
      silent = std::fabs(cues.samples[end * 2]) > quiet || std::fabs(cues.samples[end * 2 + 1]) > quiet
                   ? 0
                   : silent + 1;
    at = Onset(cues.samples, end, quiet);
  }
  int measured = 0;
  for (size_t i = 0; i < levels.size(); ++i, ++measured) {
    std::printf("[mix] sound %zu: %.1f dBFS, the music's loudest %.1f dBFS, %+.1f dB\n", i, levels[i], tune,
                levels[i] - tune);
    EXPECT_GE(levels[i] - tune, 6.0) << "sound " << i;
  }
  EXPECT_GE(measured, 5);
  std::filesystem::remove_all(dir);
}
}  // namespace
}  // namespace varnel
