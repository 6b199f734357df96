#pragma once

#include <vector>

#include "app/Options.h"
#include "app/ReplayScript.h"
#include "platform/Platform.h"

namespace varnel {

// The exit status of a run whose trace, recording or a screenshot could not
// be written (the game itself ran to its end).
inline constexpr int kOutputFailed = 5;

// Runs the program from start-up to close: delivers replay events before
// their ticks, dispatches input events to the form, runs the frame timer
// (back to back when headless, 60 per second otherwise), writes the trace,
// screenshots and the recording. Returns the exit status.
int RunGame(platform::Platform& platform, const Options& options, const std::vector<ReplayEvent>& replay);

// Hands one event to the key table, the window's focus, the title panel's
// controls and the form (Form1), as the frame loop does.
void DispatchEvent(platform::Platform& platform, const platform::PlatformEvent& event);

}  // namespace varnel
