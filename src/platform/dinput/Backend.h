#pragma once

#include <cstdint>
#include <memory>

#include "platform/dinput/DirectInput8.h"
#include "platform/dinput/Result.h"

namespace varnel::dinput {

// Where the game's input component gets DirectInput from: the SDL backend in
// the game, a scripted fake in tests. Only version 0x0800 is served.
class Backend {
 public:
  virtual ~Backend() = default;

  virtual HResult DirectInput8Create(uint32_t version, std::unique_ptr<DirectInput8>& directInput) = 0;
};

}  // namespace varnel::dinput
