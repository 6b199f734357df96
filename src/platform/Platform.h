#pragma once

#include <string>

#include "platform/AudioBackend.h"
#include "platform/EventBackend.h"
#include "platform/FontBackend.h"
#include "platform/KeyboardState.h"
#include "platform/MusicBackend.h"
#include "platform/VideoBackend.h"

namespace varnel::dinput {
class Backend;
}

namespace varnel::platform {

class ControllerBackend;

// Everything the game asks of the machine, as one bundle: the SDL backends
// for the real game, the null ones for tests. The game owns none of them.
struct Platform {
  VideoBackend* video = nullptr;
  FontBackend* fonts = nullptr;
  AudioBackend* audio = nullptr;
  MusicBackend* music = nullptr;
  EventBackend* events = nullptr;
  dinput::Backend* directInput = nullptr;
  // Game pads by name (null: none are known).
  ControllerBackend* controllers = nullptr;

  // Keys held, kept from key events; whether the window has the input focus.
  KeyboardState keyboard;
  bool windowActive = true;
  bool headless = false;
  // The folder of the running executable, with its trailing separator.
  std::string executableFolder;
  // The folder of settings.ini, with its trailing separator; "" keeps the
  // settings at their defaults and writes none.
  std::string configFolder;
  // The folder of saved bouts: "replays" in the folder --config names; ""
  // for the user's data folder.
  std::string replayFolder;
};

}  // namespace varnel::platform
