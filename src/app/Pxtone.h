#pragma once

#include <string>

namespace varnel {

namespace platform {
class MusicBackend;
class AudioBackend;
}  // namespace platform

// The music library's calls as the game makes them, served by our own music
// layer. Each call whose result the game tests beeps on failure.
bool pxtone_Ready(void* hwnd, int channels, int sampleRate, int bitsPerSample, float bufferSeconds,
                  bool directSound, void* callback);
bool pxtone_Tune_Load(void* module, const char* resourceType, const char* fileName);
bool pxtone_Tune_SetVolume(double volume);
bool pxtone_Tune_SetLoop(bool loop);
bool pxtone_Tune_Start(int startSample, int fadeInMs);
bool pxtone_Tune_Stop();
bool pxtone_Tune_Release();
bool pxtone_Release();

// The failure beep: a short tone and a line on standard error naming what failed.
void MessageBeep(const std::string& what);

// Which backends the calls go to (set by the form at start-up).
void PxtoneBind(platform::MusicBackend* music, platform::AudioBackend* audio);

// The player's music volume (0..1), which scales the tune's own; the tune's
// volume is set again at once. At 1 the calls reach the player unchanged.
void PxtoneSetMasterVolume(double volume);
// Holds the playing tune (a paused bout) or lets it go on.
void PxtonePause(bool paused);

// For the trace: "none", "stopped" or "playing", and beeps since the last look.
const char* PxtoneState();
int TakeBeepCount();

}  // namespace varnel
