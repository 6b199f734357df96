#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varnel::platform {

// One control of a game pad a player can bind. On a pad the system knows (a
// game controller, with its built-in mappings or the player's mappings file)
// the index names a control by its position on the common layout:
// kButtonNames and kAxisNames below. On a raw joystick it is the joystick's
// own button, axis or hat number.
struct PadControl {
  enum class Kind : uint8_t { None, Button, AxisMinus, AxisPlus, HatUp, HatRight, HatDown, HatLeft };
  Kind kind = Kind::None;
  uint8_t index = 0;
  bool raw = false;

  friend bool operator==(const PadControl&, const PadControl&) = default;
};

// Buttons and axes of the common layout, in the window system's order.
enum PadButton : uint8_t {
  kPadA,
  kPadB,
  kPadX,
  kPadY,
  kPadBack,
  kPadGuide,
  kPadStart,
  kPadLeftStick,
  kPadRightStick,
  kPadLeftShoulder,
  kPadRightShoulder,
  kPadDpadUp,
  kPadDpadDown,
  kPadDpadLeft,
  kPadDpadRight,
  kPadButtonCount
};
enum PadAxis : uint8_t {
  kPadLeftX,
  kPadLeftY,
  kPadRightX,
  kPadRightY,
  kPadLeftTrigger,
  kPadRightTrigger,
  kPadAxisCount
};
// Their names as the controller mappings (and the settings) spell them.
inline constexpr const char* kPadButtonNames[kPadButtonCount] = {"a",
                                                                 "b",
                                                                 "x",
                                                                 "y",
                                                                 "back",
                                                                 "guide",
                                                                 "start",
                                                                 "leftstick",
                                                                 "rightstick",
                                                                 "leftshoulder",
                                                                 "rightshoulder",
                                                                 "dpup",
                                                                 "dpdown",
                                                                 "dpleft",
                                                                 "dpright"};
inline constexpr const char* kPadAxisNames[kPadAxisCount] = {"leftx",  "lefty",       "rightx",
                                                             "righty", "lefttrigger", "righttrigger"};

// The game pads attached now, each by the name its maker gave it, for the
// players who chose a pad by name. Pads are numbered 0..Count()-1 in the
// order the system lists them; the numbers change when pads come and go, the
// names do not. Reading a pad that is gone gives nothing held.
class ControllerBackend {
 public:
  virtual ~ControllerBackend() = default;
  // Takes note of pads plugged in or pulled out since the last call.
  virtual void Refresh() = 0;
  virtual int Count() const = 0;
  virtual std::string Name(int pad) const = 0;
  // Whether the pad has the common layout (else only raw controls work).
  virtual bool Mapped(int pad) const = 0;
  // Whether the control is held (an axis past the dead zone, a hat pointing that way).
  virtual bool Held(int pad, const PadControl& control) const = 0;
  // Some control held now, for binding by pressing it; the common layout's
  // on a mapped pad.
  virtual std::optional<PadControl> AnyHeld(int pad) const = 0;
};

}  // namespace varnel::platform
