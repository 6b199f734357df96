// Cutting a cue short: an online bout's cues through the rollback session,
// where one a corrected re-run no longer makes is stopped and one both runs
// make is never started again; and the SDL backend's stop on SDL's silent
// audio driver, which never reaches a later cue on the same channel.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "app/RollbackCues.h"
#include "platform/TDXSound.h"
#include "platform/TDXWaveList.h"
#include "platform/null/NullAudio.h"
#include "platform/sdl/SdlAudio.h"
#include "rollback/RollbackSession.h"
#include "support/ToyGame.h"

namespace varnel {
namespace {

using testing::ToyGame;
using Session = rollback::RollbackSession<ToyGame>;

// The game's four cues on a null device that numbers its voices by play.
struct Waves {
  platform::NullAudio audio;
  TDXSound sound{&audio};
  TDXWaveList list{&sound};
  Waves() {
    for (const char* name : {"OK", "MagicHit", "Hit", "Start"}) list.Add(name, {});
  }
};

TEST(RollbackCues, ATakenBackCueIsStoppedAndOneBothRunsMakeSoundsOnce) {
  // Fighters in reach: player 1 strikes on ticks 0, 6, 12..., player 2 on
  // 5, 11... Player 2 (this side) stands; player 1 (the other) is predicted.
  ToyGame::State near;
  near.x[0] = 90;
  near.x[1] = 110;
  const Controls none, strike{Controls::kAttack};
  struct Case {
    const char* what;
    std::vector<Controls> real;  // player 1's real controls of ticks 1..7
    std::vector<int> stopped;    // voices cut short by the correction
    std::vector<std::string> played;
  } cases[] = {
      {"as predicted: nothing stopped, nothing again", std::vector<Controls>(7, strike), {}, {"Hit", "Hit"}},
      {"the strike stopped after tick 0: tick 6's cue is cut short",
       std::vector<Controls>(7, none),
       {1},
       {"Hit", "Hit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Waves waves;
    RollbackCues cues(waves.list);
    Session s(near, {1, 0});
    s.AddRemoteInputs(0, std::vector<Controls>{strike});
    auto frame = [&] {
      const auto& r = s.AdvanceFrame(none);
      for (const auto& action : r.cues) cues.Apply(action);
      cues.Confirmed(s.Confirmed());
    };
    for (int f = 0; f < 8; ++f) frame();  // ticks 0 and 6 strike
    ASSERT_EQ(waves.audio.played.size(), 2u);
    s.AddRemoteInputs(1, c.real);
    frame();
    EXPECT_EQ(waves.audio.stopped, c.stopped);
    EXPECT_EQ(waves.list.TakePlayed(), c.played);
    EXPECT_EQ(waves.audio.played.size(), 2u);
  }
}

TEST(RollbackCues, ACueOfAConfirmedTickIsNeverStopped) {
  Waves waves;
  RollbackCues cues(waves.list);
  using Kind = rollback::CueAction::Kind;
  cues.Apply({Kind::kStart, 1, 3});  // a hit of tick 3: voice 0
  cues.Apply({Kind::kStart, 1, 5});  // voice 1
  cues.Apply({Kind::kStart, 1, 5});  // a second copy of tick 5: voice 2
  cues.Confirmed(3);
  cues.Apply({Kind::kStop, 1, 3});  // too late to take back: nothing
  cues.Apply({Kind::kStop, 1, 5});  // the newer copy goes first
  cues.Apply({Kind::kStop, 0, 5});  // a cue that tick never made: nothing
  EXPECT_EQ(waves.audio.stopped, (std::vector<int>{2}));
  EXPECT_EQ(waves.audio.played, (std::vector<int>{2, 2, 2}));  // the "Hit" cue's handle
}

// A mono 16-bit WAV of `seconds` of a soft tone.
std::vector<uint8_t> ToneWave(double seconds) {
  const int rate = 22050, n = static_cast<int>(rate * seconds);
  std::vector<uint8_t> w(44 + 2 * static_cast<size_t>(n));
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&w[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&w[at], &v, 2); };
  std::memcpy(&w[0], "RIFF", 4);
  put32(4, static_cast<uint32_t>(w.size() - 8));
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, rate);
  put32(28, rate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&w[36], "data", 4);
  put32(40, static_cast<uint32_t>(2 * n));
  for (int i = 0; i < n; ++i)
    put16(44 + 2 * static_cast<size_t>(i),
          static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate))));
  return w;
}

// Waits (at most a second) until no channel sounds; true when none does.
bool FallsSilent() {
  for (int i = 0; i < 100; ++i) {
    if (Mix_Playing(-1) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(SdlAudioStop, AStoppedVoiceFadesOutAndAStaleOneLeavesTheNextCueAlone) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Available()) << SDL_GetError();
  const std::vector<uint8_t> tone = ToneWave(3.0);
  const int handle = audio.LoadWave(tone);
  ASSERT_GE(handle, 0);

  const int first = audio.Play(handle);
  ASSERT_GT(first, 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio.Stop(first);
  EXPECT_TRUE(FallsSilent()) << "a three-second cue still sounds after its stop";

  // The next cue takes the freed channel; the old voice's stop misses it,
  // its own does not.
  const int second = audio.Play(handle);
  ASSERT_GT(second, 0);
  EXPECT_NE(second, first);
  audio.Stop(first);
  audio.Stop(-1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio.Stop(second);
  EXPECT_TRUE(FallsSilent());
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace varnel
