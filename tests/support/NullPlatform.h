#pragma once

// The game on null backends, in-process: a form on a display that can draw,
// with no window, sound or devices of its own. Tests drive it by calling the
// form's handlers and ticks directly.
#include <memory>

#include "app/MainForm.h"
#include "platform/Platform.h"
#include "platform/dinput/FakeBackend.h"
#include "platform/null/NullAudio.h"
#include "platform/null/NullEvents.h"
#include "platform/null/NullFonts.h"
#include "platform/null/NullMusic.h"
#include "platform/null/NullVideo.h"

namespace varnel::testing {

struct NullPlatform {
  platform::NullVideo video;
  platform::NullFonts fonts;
  platform::NullAudio audio;
  platform::NullMusic music;
  platform::NullEvents events;
  dinput::FakeBackend pad;
  platform::Platform p;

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

  // Creates the form (start-up runs) and shows the display.
  std::unique_ptr<TForm1> Start() {
    auto form = std::make_unique<TForm1>(p);
    form->DXDraw->Initialize();
    return form;
  }
};

}  // namespace varnel::testing
