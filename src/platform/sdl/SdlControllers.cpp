/*
 * Keeps a list of connected pads and answers which of their controls are held. The constructor
 * starts SDL's controller support and gives it the mappings from a file; Refresh then rebuilds
 * pads_ from SDL's device list, and the queries name a pad by its place there, which can change
 * with each Refresh. Pads that open as SDL controllers can be read through the common layout, and
 * the others through their raw joystick numbers. A pad that UnpluggedPad reports as unplugged
 * waits in parked_, still open.
 */
#include "platform/sdl/SdlControllers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/ControllerMappings.h"
#include "platform/FileRead.h"
#include "platform/sdl/UnpluggedPad.h"

namespace varnel::sdl {
namespace {

using platform::PadControl;
using Kind = PadControl::Kind;

// Past 30 % of the way, as the pad component's dead zone; binding by
// pressing asks for more, so a stick at rest never binds.
constexpr int kDeadZone = 32767 * 30 / 100;
// This comes to 19660, against 9830 for kDeadZone, so an axis that AnyHeld picks also counts as
// held in Held.
constexpr int kBindZone = 32767 * 60 / 100;

// The common layout's numbers are SDL's.
constexpr int Int(int v) {
  return v;
}
// Held and AnyHeld cast common-layout numbers straight to SDL's enums, so a difference in
// numbering would read the wrong control. These checks compare sample values.
static_assert(Int(platform::kPadA) == SDL_CONTROLLER_BUTTON_A &&
              Int(platform::kPadStart) == SDL_CONTROLLER_BUTTON_START &&
              Int(platform::kPadDpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(Int(platform::kPadLeftX) == SDL_CONTROLLER_AXIS_LEFTX &&
              Int(platform::kPadRightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

// Both comparisons are strict: with a zone of 9830, a value of 9830 is still at rest and 9831 is
// past it. A kind other than AxisMinus is measured in the plus direction.
bool PastZone(int value, Kind kind, int zone) {
  return kind == Kind::AxisMinus ? value < -zone : value > zone;
}

// Meant for hat kinds only, as whatever is not up, right or down comes out as left.
Uint8 HatBit(Kind kind) {
  switch (kind) {
    case Kind::HatUp:
      return SDL_HAT_UP;
    case Kind::HatRight:
      return SDL_HAT_RIGHT;
    case Kind::HatDown:
      return SDL_HAT_DOWN;
    default:
      return SDL_HAT_LEFT;
  }
}

}  // namespace

SdlControllers::SdlControllers(const std::string& mappingsFile) {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!ready_ || mappingsFile.empty()) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(mappingsFile, error)) return;
  // Read with a bound and sifted first: SDL's own reading slows with the
  // square of a file's mappings.
  using platform::ControllerMappings;
  platform::FileRead file = platform::ReadRegularFile(mappingsFile, ControllerMappings::kMaxFileBytes, true);
  if (!file.ok) {
    std::fprintf(stderr, "varnel: the pad mappings %s %s\n", mappingsFile.c_str(), file.why.c_str());
    return;
  }
  if (file.cut) {
    std::fprintf(stderr, "varnel: %s is larger than %s; only its beginning is read\n", mappingsFile.c_str(),
                 platform::SizeName(ControllerMappings::kMaxFileBytes).c_str());
    // The cut may fall in the middle of a mapping, so the text after the last newline is dropped.
    // Without a newline nothing is kept.
    const size_t lastLine = file.bytes.rfind('\n');
    file.bytes.resize(lastLine == std::string::npos ? 0 : lastLine);
  }
  const ControllerMappings mappings = ControllerMappings::Sift(file.bytes, SDL_GetPlatform());
  int refused = 0;
  for (const std::string& line : mappings.kept)
    if (SDL_GameControllerAddMapping(line.c_str()) < 0) ++refused;
  if (const std::string report = mappings.Report(mappingsFile); !report.empty())
    std::fprintf(stderr, "varnel: %s\n", report.c_str());
  if (refused)
    std::fprintf(stderr, "varnel: %s: %d mapping%s refused by SDL: %s\n", mappingsFile.c_str(), refused,
                 refused == 1 ? "" : "s", SDL_GetError());
}

SdlControllers::~SdlControllers() {
  for (Pad& pad : pads_) Close(pad);
  Close(parked_);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllers::Close(Pad& pad) {
  // The joystick of a controller belongs to that controller and is closed with it, so just one of
  // the two handles is closed. An empty Pad passes through without effect.
  if (pad.controller)
    SDL_GameControllerClose(pad.controller);
  else if (pad.joystick)
    SDL_JoystickClose(pad.joystick);
  pad = Pad{};
}

// Matches devices to open pads by instance id, so a pad that is still present keeps its handle and
// name even if its place in the list changes. Swapping a pad out leaves an empty one in its old
// slot; whatever remains in pads_ at the end is no longer listed by SDL and gets closed.
void SdlControllers::Refresh() {
  if (!ready_) return;
  std::vector<Pad> now;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    Pad pad;
    for (Pad& open : pads_)
      if (open.id == id) std::swap(pad, open);
    // The harness's pad while unplugged is kept open, out of the list.
    if (parked_.id == id) std::swap(pad, parked_);
    if (UnpluggedPad::Is(id)) {
      // Once the id no longer counts as unplugged, the swap above brings the same open handle
      // back. A pad that was not open yet is not opened here.
      if (pad.id >= 0) std::swap(pad, parked_);
      continue;
    }
    // A negative id means that neither pads_ nor parked_ had this device, so it is new.
    if (pad.id < 0) {
      pad.id = id;
      if (SDL_IsGameController(i)) pad.controller = SDL_GameControllerOpen(i);
      pad.joystick = pad.controller ? SDL_GameControllerGetJoystick(pad.controller) : SDL_JoystickOpen(i);
      // A device that cannot be opened stays off the list and is tried again at the next Refresh.
      if (!pad.joystick) continue;
      const char* name =
          pad.controller ? SDL_GameControllerName(pad.controller) : SDL_JoystickName(pad.joystick);
      pad.name = name ? name : "";
    }
    now.push_back(std::move(pad));
  }
  for (Pad& gone : pads_) Close(gone);
  pads_ = std::move(now);
}

// Gives null for a bad index and also for a listed pad that was detached after the last Refresh.
// Such a pad holds nothing, though Name and Mapped still answer for it. The pointer goes stale
// when Refresh replaces pads_.
const SdlControllers::Pad* SdlControllers::At(int pad) const {
  if (pad < 0 || pad >= Count()) return nullptr;
  const Pad& p = pads_[pad];
  return SDL_JoystickGetAttached(p.joystick) && !UnpluggedPad::Is(p.id) ? &p : nullptr;
}

std::string SdlControllers::Name(int pad) const {
  return pad >= 0 && pad < Count() ? pads_[pad].name : "";
}

bool SdlControllers::Mapped(int pad) const {
  return pad >= 0 && pad < Count() && pads_[pad].controller;
}

bool SdlControllers::Held(int pad, const PadControl& c) const {
  const Pad* p = At(pad);
  if (!p || c.kind == Kind::None) return false;
  // A control that is not raw needs an SDL controller. A raw one works on either sort of pad,
  // because Refresh sets joystick for both.
  if (!c.raw) {
    if (!p->controller) return false;
    if (c.kind == Kind::Button)
      return c.index < platform::kPadButtonCount &&
             SDL_GameControllerGetButton(p->controller, static_cast<SDL_GameControllerButton>(c.index));
    if (c.kind == Kind::AxisMinus || c.kind == Kind::AxisPlus)
      return c.index < platform::kPadAxisCount &&
             PastZone(SDL_GameControllerGetAxis(p->controller, static_cast<SDL_GameControllerAxis>(c.index)),
                      c.kind, kDeadZone);
    return false;
  }
  switch (c.kind) {
    case Kind::Button:
      // The index is compared with this pad's own count, since a control may name a button the pad
      // lacks.
      return c.index < SDL_JoystickNumButtons(p->joystick) && SDL_JoystickGetButton(p->joystick, c.index);
    case Kind::AxisMinus:
    case Kind::AxisPlus:
      return c.index < SDL_JoystickNumAxes(p->joystick) &&
             PastZone(SDL_JoystickGetAxis(p->joystick, c.index), c.kind, kDeadZone);
    default:
      // Kind::None was turned away at the top and cannot be mistaken for a hat here. A hat pushed
      // diagonally sets two bits, so HatUp and HatRight can both be held.
      return c.index < SDL_JoystickNumHats(p->joystick) &&
             (SDL_JoystickGetHat(p->joystick, c.index) & HatBit(c.kind)) != 0;
  }
}

// Returns the first match in a fixed order: buttons, then axes, and for raw pads hats last. The
// raw flag in the result tells Held which numbering to use.
std::optional<PadControl> SdlControllers::AnyHeld(int pad) const {
  const Pad* p = At(pad);
  if (!p) return std::nullopt;
  if (p->controller) {
    for (uint8_t b = 0; b < platform::kPadButtonCount; ++b)
      if (SDL_GameControllerGetButton(p->controller, static_cast<SDL_GameControllerButton>(b)))
        return PadControl{Kind::Button, b, false};
    for (uint8_t a = 0; a < platform::kPadAxisCount; ++a) {
      const int v = SDL_GameControllerGetAxis(p->controller, static_cast<SDL_GameControllerAxis>(a));
      if (PastZone(v, Kind::AxisMinus, kBindZone)) return PadControl{Kind::AxisMinus, a, false};
      if (PastZone(v, Kind::AxisPlus, kBindZone)) return PadControl{Kind::AxisPlus, a, false};
    }
    return std::nullopt;
  }
  // The index is stored in one byte, so the scan covers numbers 0 to 254 at most.
  for (int b = 0; b < std::min(255, SDL_JoystickNumButtons(p->joystick)); ++b)
    if (SDL_JoystickGetButton(p->joystick, b)) return PadControl{Kind::Button, static_cast<uint8_t>(b), true};
  for (int a = 0; a < std::min(255, SDL_JoystickNumAxes(p->joystick)); ++a) {
    const int v = SDL_JoystickGetAxis(p->joystick, a);
    if (PastZone(v, Kind::AxisMinus, kBindZone))
      return PadControl{Kind::AxisMinus, static_cast<uint8_t>(a), true};
    if (PastZone(v, Kind::AxisPlus, kBindZone))
      return PadControl{Kind::AxisPlus, static_cast<uint8_t>(a), true};
  }
  for (int h = 0; h < std::min(255, SDL_JoystickNumHats(p->joystick)); ++h) {
    const Uint8 hat = SDL_JoystickGetHat(p->joystick, h);
    // On a diagonal the first direction in this order wins: up and right together give HatUp.
    for (Kind k : {Kind::HatUp, Kind::HatRight, Kind::HatDown, Kind::HatLeft})
      if (hat & HatBit(k)) return PadControl{k, static_cast<uint8_t>(h), true};
  }
  return std::nullopt;
}

}  // namespace varnel::sdl
