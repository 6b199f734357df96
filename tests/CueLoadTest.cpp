// Cues are converted on threads of their own while the game starts: a cue
// played at once still sounds, and a damaged one never plays nor stops the
// game, on SDL's silent audio driver.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/Catalogue.h"
#include "assets/EmbeddedFiles.h"
#include "platform/sdl/SdlAudio.h"

namespace varnel {
namespace {

TEST(CueLoad, AConvertedCuePlaysAtOnceAndADamagedOneNever) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Available()) << SDL_GetError();
  std::span<const uint8_t> good = assets::FindEmbedded(assets::WavePath(0, assets::Waves()[0]));
  ASSERT_FALSE(good.empty());
  std::vector<uint8_t> damaged(good.begin(), good.begin() + 44);
  std::memset(damaged.data() + 12, 0xEE, 32);  // the format chunk is gone
  const std::vector<uint8_t> notWave{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
  struct Case {
    const char* name;
    std::span<const uint8_t> bytes;
    bool handle, sounds;
  } cases[] = {
      {"nothing", {}, false, false},
      {"not a wave", notWave, false, false},
      {"a damaged wave", damaged, true, false},
      {"a cue", good, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mix_HaltChannel(-1);
    int handle = audio.LoadWave(c.bytes);
    EXPECT_EQ(handle >= 0, c.handle);
    audio.Play(handle);  // right away: waits for the conversion
    EXPECT_EQ(Mix_Playing(-1), c.sounds ? 1 : 0);
  }
}

}  // namespace
}  // namespace varnel
