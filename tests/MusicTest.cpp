// Music and cues: the music calls' order over the program's life, one beep
// for each failed call that is tested, the tune looked up in the current
// directory, the SDL music layer restarting the tune, overlapping cues.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/MainForm.h"
#include "app/Pxtone.h"
#include "app/TraceWriter.h"
#include "assets/AssetLoader.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlMusic.h"
#include "support/NullPlatform.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;
using Log = std::vector<std::string>;

// NullMusic whose releases can fail too.
struct FailingMusic : platform::NullMusic {
  bool tuneReleaseOk = true, releaseOk = true;
  bool TuneRelease() override { return NullMusic::TuneRelease(), tuneReleaseOk; }
  bool Release() override { return NullMusic::Release(), releaseOk; }
};

// Lines on standard error, less the note that the test has no save.dat.
int ErrorLines(const std::string& err) {
  int n = 0;
  for (size_t at = 0, end; (end = err.find('\n', at)) != std::string::npos; at = end + 1)
    n += err.substr(at, end - at).find("save.dat") == std::string::npos;
  return n;
}

struct MusicTest : ::testing::Test {
  testing::NullPlatform np;
  FailingMusic music;
  std::unique_ptr<TForm1> form;
  void Start() {
    np.p.music = &music;
    form = np.Start();
  }
  void EnterBout() {
    form->ChengeWindowMode(form->ScreenMode, smLoadout);
    form->ChengeWindowMode(smLoadout, smBattle);
  }
  // Escape as player 1 presses it, taken by the battle step.
  void Escape() {
    np.p.keyboard.Set(0x01, 0x1B, true);
    form->DXTimerTimer(0);
    np.p.keyboard.Set(0x01, 0x1B, false);
  }
};

TEST_F(MusicTest, CallsComeInOrderOverTheProgramsLife) {
  Start();
  EXPECT_EQ(music.log, (Log{"Ready", "TuneLoad 2.ptcop", "SetVolume", "SetLoop"}));
  EXPECT_STREQ(PxtoneState(), "stopped");
  music.log.clear();
  EnterBout();
  EXPECT_STREQ(PxtoneState(), "playing");
  Escape();
  ASSERT_EQ(form->ScreenMode, smTitle);
  EXPECT_STREQ(PxtoneState(), "stopped");
  EnterBout();
  form->FormClose();  // during the bout
  EXPECT_EQ(music.log, (Log{"Start", "Stop", "Start", "Stop", "TuneRelease", "Release"}));
  EXPECT_STREQ(PxtoneState(), "none");
  EXPECT_EQ(TakeBeepCount(), 0);
  EXPECT_EQ(np.audio.beeps, 0);
}

TEST_F(MusicTest, ClosingFromTheTitleReleasesWithoutStopping) {
  Start();
  music.log.clear();
  form->FormClose();
  EXPECT_EQ(music.log, (Log{"TuneRelease", "Release"}));
}

TEST_F(MusicTest, EachFailedTestedCallBeepsOnceAndTheGameGoesOn) {
  struct Case {
    const char* what;
    bool ready, load, tuneRelease, release;
    int startBeeps, closeBeeps;
    const char* state;
  } cases[] = {
      {"all well", true, true, true, true, 0, 0, "stopped"},
      {"tune missing", true, false, true, true, 1, 0, "none"},
      {"no player: the tune cannot load, nor anything be released", false, true, true, true, 2, 2, "none"},
      {"tune release fails", true, true, false, true, 0, 1, "stopped"},
      {"library release fails", true, true, true, false, 0, 1, "stopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    music = FailingMusic{};
    music.readyOk = c.ready, music.loadOk = c.load;
    music.tuneReleaseOk = c.tuneRelease, music.releaseOk = c.release;
    np.audio.beeps = 0;
    ::testing::internal::CaptureStderr();
    Start();
    std::string startErr = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(TakeBeepCount(), c.startBeeps);
    EXPECT_EQ(np.audio.beeps, c.startBeeps);  // a tone for each
    EXPECT_EQ(ErrorLines(startErr), c.startBeeps) << startErr;
    EXPECT_STREQ(PxtoneState(), c.state);
    // The volume and loop are set all the same, and bouts go on (silent or not).
    ASSERT_GE(music.log.size(), 3u);
    EXPECT_EQ(music.log.end()[-2], "SetVolume");
    EXPECT_EQ(music.log.end()[-1], "SetLoop");
    EnterBout();
    EXPECT_EQ(form->ScreenMode, smBattle);
    ::testing::internal::CaptureStderr();
    form->FormClose();
    std::string closeErr = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(TakeBeepCount(), c.closeBeeps);
    EXPECT_EQ(ErrorLines(closeErr), c.closeBeeps) << closeErr;
    form.reset();
  }
}

TEST_F(MusicTest, TwoHitsInQuickSuccessionSoundTwoCues) {
  Start();
  form->DXWaveList.TakePlayed();
  form->PlayCue(2);
  form->PlayCue(2);
  ASSERT_EQ(np.audio.played.size(), 2u);
  EXPECT_EQ(np.audio.played[0], np.audio.played[1]);
  std::string line = TraceLine(1, *form);
  EXPECT_EQ(JsonField(line, "cues"), "[\"Hit\",\"Hit\"]");
  EXPECT_EQ(JsonField(TraceLine(2, *form), "cues"), "[]");
}

// --- The SDL sound layer, on SDL's silent audio driver -------------------------------

struct SdlSound : ::testing::Test {
  static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlSound, ASecondCopyOfACueSoundsBesideTheFirst) {
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Available()) << SDL_GetError();
  TDXSound sound(&audio);
  TDXWaveList waves(&sound);
  assets::LoadWaveList(waves);
  ASSERT_EQ(waves.Count(), 4);
  waves.Items(2)->Play(false);
  waves.Items(2)->Play(false);
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SdlSound, TheTuneLoopsFromItsBeginningAtEveryStart) {
  sdl::SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  sdl::SdlMusic music(audio);
  ASSERT_TRUE(music.Ready(2, 44100, 16, 0.1f));
  EXPECT_FALSE(music.TuneLoad("/nonexistent/2.ptcop"));
  ASSERT_TRUE(music.TuneLoad(VARNEL_SOURCE_DIR "/data/music/2.ptcop"));
  // Full music volume is the tune's own level, under the cues.
  music.SetVolume(1.0);
  EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(sdl::SdlMusic::kTuneLevel * MIX_MAX_VOLUME + 0.5));
  EXPECT_LT(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  music.SetLoop(true);
  music.Start(0, 0);
  EXPECT_TRUE(Mix_PlayingMusic());
  ASSERT_EQ(Mix_SetMusicPosition(5.0), 0);  // as if well into the bout
  music.Stop();
  EXPECT_FALSE(Mix_PlayingMusic());
  music.Start(0, 0);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_LT(Mix_GetMusicPosition(nullptr), 1.0);
  EXPECT_TRUE(music.TuneRelease());
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_TRUE(music.Release());
}

// --- The real program ---------------------------------------------------------------

// A bout entered from the menu and left with Escape, twice.
const char* kTwoBouts =
    "1 mouse down left 430 300\n1 mouse up left 430 300\n"  // TreButton
    "2 mouse down left 300 450\n"                           // StartButton
    "4 key Escape down\n5 key Escape up\n"
    "6 mouse down left 430 300\n6 mouse up left 430 300\n"
    "7 mouse down left 300 450\n";

TEST(MusicRun, FromTheProgramsFolderTheTunePlaysInEveryBout) {
  auto run = testing::RunGame(kTwoBouts, {"--frames", "8", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 8u);
  const char* music[] = {"stopped", "playing", "playing", "stopped",
                         "stopped", "stopped", "playing", "playing"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(JsonField(run.lines[i], "music"), std::string("\"") + music[i] + "\"") << i + 1;
    EXPECT_EQ(JsonField(run.lines[i], "beeps"), "0");
  }
  EXPECT_EQ(JsonField(run.lines[1], "cues"), "[\"Start\"]");
}

TEST(MusicRun, FromAnotherDirectoryTheTuneIsMissingOneBeepAndNoMusic) {
  auto dir = testing::TempDir("music-elsewhere");
  auto run = testing::RunGame(kTwoBouts, {"--frames", "8", "--trace", "-"}, dir.string());
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 8u);
  EXPECT_EQ(JsonField(run.lines[0], "beeps"), "1");
  for (size_t i = 0; i < run.lines.size(); ++i) {
    EXPECT_EQ(JsonField(run.lines[i], "music"), "\"none\"") << i + 1;
    if (i > 0) {
      EXPECT_EQ(JsonField(run.lines[i], "beeps"), "0") << i + 1;
    }
  }
  // The bout still runs, and save.dat is still found beside the program.
  EXPECT_EQ(JsonField(run.lines[2], "screen"), "3");
  EXPECT_EQ(ErrorLines(run.errors), 1) << run.errors;
  EXPECT_NE(run.errors.find("2.ptcop"), std::string::npos) << run.errors;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnel
