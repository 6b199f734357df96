#pragma once

// A display that can draw, with no window, and an empty picture list on it.
#include "platform/TDXDraw.h"
#include "platform/TDXImageList.h"
#include "platform/null/NullFonts.h"
#include "platform/null/NullVideo.h"

namespace varnel::testing {

struct ReadyDisplay {
  platform::NullVideo video;
  platform::NullFonts fonts;
  TDXDraw draw{&video, &fonts};
  TDXImageList list{&draw};
  ReadyDisplay() { draw.Initialize(); }
};

}  // namespace varnel::testing
