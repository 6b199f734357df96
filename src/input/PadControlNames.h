#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ControllerBackend.h"

namespace varnel {

// How settings.ini and the controls page spell a pad's controls: the common
// layout's names ("a", "start", "dpleft", "leftx-", "lefttrigger+") and raw
// joystick ones ("button3", "axis1-", "hat0up").
std::string PadControlName(const platform::PadControl& control);
// The control of a name; nothing when the name is none of them.
std::optional<platform::PadControl> PadControlFromName(std::string_view name);

}  // namespace varnel
