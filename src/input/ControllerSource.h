#pragma once

#include <array>
#include <string>
#include <vector>

#include "input/ControlSource.h"
#include "input/PlayerBindings.h"
#include "platform/ControllerBackend.h"

namespace varnel {

// A player on a game pad chosen by name, read through the controller
// backend with the player's pad bindings. The pad is looked up by name each
// tick, so it keeps working after others come and go, and works again when
// it is plugged back in.
class ControllerSource : public ControlSource {
 public:
  ControllerSource(const platform::ControllerBackend& pads, std::string name,
                   const std::array<std::vector<platform::PadControl>, kActionCount>& map)
      : pads_(pads), name_(std::move(name)), map_(map) {}

  Controls Read() override;
  bool WatchesPad() const override { return true; }
  bool PadPresent() const override { return Find() >= 0; }

 private:
  int Find() const;

  const platform::ControllerBackend& pads_;
  std::string name_;
  std::array<std::vector<platform::PadControl>, kActionCount> map_;
};

}  // namespace varnel
