#pragma once

#include <cstdint>

namespace varnel {

// What the pad component's reporter does with a failed DirectInput call.
enum TDDIDDebugOption : uint8_t { dioHaltOnError = 0, dioDebugMessage = 1, dioExceptOnError = 2 };

}  // namespace varnel
