#include "app/Pxtone.h"

#include <cstdio>

#include "platform/AudioBackend.h"
#include "platform/MusicBackend.h"

namespace varnel {
namespace {

platform::MusicBackend* gMusic = nullptr;
platform::AudioBackend* gAudio = nullptr;
bool gReady = false, gLoaded = false, gPlaying = false;
int gBeeps = 0;

}  // namespace

void PxtoneBind(platform::MusicBackend* music, platform::AudioBackend* audio) {
  gMusic = music;
  gAudio = audio;
  gReady = gLoaded = gPlaying = false;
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

bool pxtone_Tune_SetVolume(double volume) {
  if (!gLoaded) return false;
  gMusic->SetVolume(volume);
  return true;
}

bool pxtone_Tune_SetLoop(bool loop) {
  if (!gLoaded) return false;
  gMusic->SetLoop(loop);
  return true;
}

bool pxtone_Tune_Start(int startSample, int fadeInMs) {
  if (!gLoaded) return false;
  gMusic->Start(startSample, fadeInMs);
  gPlaying = true;
  return true;
}

bool pxtone_Tune_Stop() {
  if (!gLoaded) return false;
  gMusic->Stop();
  gPlaying = false;
  return true;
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
