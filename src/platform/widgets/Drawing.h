#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/FontBackend.h"
#include "platform/Rect.h"
#include "platform/Surface.h"

namespace varnel::widgets {

// The classic grey desktop scheme the controls are drawn in.
inline constexpr Color kFace{212, 208, 200};
inline constexpr Color kHighlight{255, 255, 255};
inline constexpr Color kShadow{128, 128, 128};
inline constexpr Color kDarkShadow{64, 64, 64};
inline constexpr Color kWindow{255, 255, 255};
inline constexpr Color kWindowText{0, 0, 0};

// Bevels: two one-pixel frames, the outer one first. A raised bevel is lit
// from the top left; a sunken one is its reverse.
void DrawFrame(Surface& s, const Rect& r, Color topLeft, Color bottomRight);
void DrawRaised(Surface& s, const Rect& r);
void DrawSunken(Surface& s, const Rect& r);
// A push button held down: a dark outline and a flat shadow inside it.
void DrawPushed(Surface& s, const Rect& r);
// The dotted rectangle that marks the control with the keyboard focus.
void DrawFocusRect(Surface& s, const Rect& r);

// Text with its top-left corner at (x, y), cut off at the clip rectangle.
void DrawText(Surface& s, platform::FontBackend* fonts, const Rect& clip, int x, int y,
              const platform::FontSpec& font, Color color, const std::string& text);

}  // namespace varnel::widgets
