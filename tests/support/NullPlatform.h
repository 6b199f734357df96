#pragma once

// The game on null backends, in-process: a form on a display that can draw.
// Tests drive it by calling the form's handlers and ticks directly.
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "platform/null/NullPlatform.h"

namespace varnel::testing {

struct NullPlatform : platform::NullPlatform {
  using platform::NullPlatform::NullPlatform;

  // Creates the form (start-up runs) and shows the display.
  std::unique_ptr<TForm1> Start() {
    auto form = std::make_unique<TForm1>(p);
    form->DXDraw->Initialize();
    return form;
  }
};

}  // namespace varnel::testing
