#pragma once

// A scripted pad of the common layout, as the SDL layer would report it:
// "Test Pad", attached or not, holding one control or none.
#include <optional>
#include <string>

#include "platform/ControllerBackend.h"

namespace varnel::testing {

class OnePad : public platform::ControllerBackend {
 public:
  using PadControl = platform::PadControl;
  void Refresh() override {}
  int Count() const override { return attached ? 1 : 0; }
  std::string Name(int) const override { return "Test Pad"; }
  bool Mapped(int) const override { return true; }
  bool Held(int pad, const PadControl& c) const override { return pad < Count() && held == c; }
  std::optional<PadControl> AnyHeld(int pad) const override {
    return pad < Count() && held.kind != PadControl::Kind::None ? std::optional(held) : std::nullopt;
  }
  bool attached = true;
  PadControl held;
};

}  // namespace varnel::testing
