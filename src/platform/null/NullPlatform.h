#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/dinput/FakeBackend.h"
#include "platform/null/NullAudio.h"
#include "platform/null/NullEvents.h"
#include "platform/null/NullFonts.h"
#include "platform/null/NullMusic.h"
#include "platform/null/NullVideo.h"

namespace varnel::platform {

// The null backends bundled as one platform, for running the game in-process
// (tests, benchmarks, the soak generator): no window, sound or devices of its
// own, a scripted pad, and save.dat looked for in the given folder.
struct NullPlatform {
  NullVideo video;
  NullFonts fonts;
  NullAudio audio;
  NullMusic music;
  NullEvents events;
  dinput::FakeBackend pad;
  Platform p;

  explicit NullPlatform(const std::string& executableFolder = "/nonexistent/") {
    p.video = &video;
    p.fonts = &fonts;
    p.audio = &audio;
    p.music = &music;
    p.events = &events;
    p.directInput = &pad;
    p.headless = true;
    p.executableFolder = executableFolder;
  }
  NullPlatform(const NullPlatform&) = delete;
  NullPlatform& operator=(const NullPlatform&) = delete;
};

}  // namespace varnel::platform
