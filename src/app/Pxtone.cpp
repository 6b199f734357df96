#include "app/Pxtone.h"

#include <cstdio>

#include "platform/AudioBackend.h"
#include "platform/MusicBackend.h"

namespace varnel {
namespace {

platform::MusicBackend* gMusic = nullptr;
platform::AudioBackend* gAudio = nullptr;
bool gReady = false, gLoaded = false, gPlaying = false, gPaused = false;
double gTuneVolume = 1, gMaster = 1;
int gBeeps = 0;

}  // namespace

void PxtoneBind(platform::MusicBackend* music, platform::AudioBackend* audio) {
  gMusic = music;
  gAudio = audio;
  gReady = gLoaded = gPlaying = gPaused = false;
  gTuneVolume = gMaster = 1;
  gBeeps = 0;
}

void MessageBeep(const std::string& what) {
  std::fprintf(stderr, "varnel: %s\n", what.c_str());
  ++gBeeps;
  if (gAudio) gAudio->Beep();
}

bool pxtone_Ready(void* /*hwnd*/, int channels, int sampleRate, int bitsPerSample, float bufferSeconds,
                  bool /*directSound*/, void* /*callback*/) {
  gReady = gMusic && gMusic->Ready(channels, sampleRate, bitsPerSample, bufferSeconds);
  return gReady;
}

bool pxtone_Tune_Load(void* /*module*/, const char* /*resourceType*/, const char* fileName) {
  gLoaded = gReady && gMusic->TuneLoad(fileName ? fileName : "");
  return gLoaded;
}

// The player is asked even without a tune (it ignores what it cannot do), so
// every call the game makes reaches it; only a loaded tune ever plays.
bool pxtone_Tune_SetVolume(double volume) {
  gTuneVolume = volume;
  if (gMusic) gMusic->SetVolume(volume * gMaster);
  return gLoaded;
}

bool pxtone_Tune_SetLoop(bool loop) {
  if (gMusic) gMusic->SetLoop(loop);
  return gLoaded;
}

void PxtoneSetMasterVolume(double volume) {
  gMaster = volume;
  if (gMusic) gMusic->SetVolume(gTuneVolume * gMaster);
}

void PxtonePause(bool paused) {
  if (paused == gPaused) return;
  gPaused = paused;
  if (gMusic) gMusic->Pause(paused);
}

bool pxtone_Tune_Start(int startSample, int fadeInMs) {
  if (gMusic) gMusic->Start(startSample, fadeInMs);
  gPlaying = gLoaded;
  return gLoaded;
}

bool pxtone_Tune_Stop() {
  // A tune held by a pause is let go first, so the next start plays.
  PxtonePause(false);
  if (gMusic) gMusic->Stop();
  gPlaying = false;
  return gLoaded;
}

bool pxtone_Tune_Release() {
  if (!gReady) return false;
  bool ok = gMusic->TuneRelease();
  gLoaded = gPlaying = false;
  return ok;
}

bool pxtone_Release() {
  if (!gReady) return false;
  bool ok = gMusic->Release();
  gReady = false;
  return ok;
}

const char* PxtoneState() {
  if (!gLoaded) return "none";
  return gPlaying ? "playing" : "stopped";
}

int TakeBeepCount() {
  int n = gBeeps;
  gBeeps = 0;
  return n;
}

}  // namespace varnel
