/*
 * Turns function keys into changes of the tools or the bout, and gathers what the displays and the
 * trace show of each step. ReadKeys goes before TakeStep in a frame, so that a pause or an advance
 * asked for now counts now. Drive then sets the controls of the step, and Observe compares the
 * states on both sides of it. Observe also counts the quiet steps that ReadKeys later reads to
 * decide on the automatic refill. TraceJson only reads what the others left.
 */
#include "training/TrainingTools.h"

#include <utility>

#include "platform/KeyboardState.h"
#include "session/BoutSession.h"

namespace varnel {

namespace {

// Left and right Shift have key codes of their own, so each test for Shift asks for both.
constexpr int kLeftShift = 0xA0, kRightShift = 0xA1;
// Half a second of quiet after a hit before the automatic refill.
constexpr int kQuietBeforeRefill = 30;

const char* ModeName(TrainingDummy::Mode mode) {
  switch (mode) {
    case TrainingDummy::Mode::Usual:
      return "usual";
    case TrainingDummy::Mode::Stand:
      return "stand";
    case TrainingDummy::Mode::Cpu:
      return "cpu";
    case TrainingDummy::Mode::Record:
      return "record";
    case TrainingDummy::Mode::Playback:
      return "playback";
  }
  return "usual";
}

// Ends with a comma, so another member has to follow it in the object.
void AppendBool(std::string& s, const char* key, bool value) {
  s += '"';
  s += key;
  s += value ? "\":true," : "\":false,";
}

// Writes null for a side that has not attacked yet. The start-up written is the first active
// frame, not the table's count: 6 frames of start-up give 7, unless the attack was cut short. The
// advantage stays null until it is known.
void AppendAttack(std::string& s, const FrameDataTracker::Attack& a) {
  if (!a.seen) {
    s += "null";
    return;
  }
  s += "{\"kind\":" + std::to_string(a.kind);
  s += a.knife ? ",\"knife\":true" : ",\"knife\":false";
  s += ",\"startup\":" + std::to_string(a.FirstActive());
  s += ",\"active\":" + std::to_string(a.frames.active);
  s += ",\"recovery\":" + std::to_string(a.frames.recovery);
  s += a.hit ? ",\"hit\":true" : ",\"hit\":false";
  s += ",\"advantage\":" + (a.advantageKnown ? std::to_string(a.advantage) : std::string("null")) + "}";
}

// The distance is worked out from the flight: 12 frames at 5 a frame give 60.
void AppendShot(std::string& s, const FrameDataTracker::Shot& shot) {
  if (!shot.seen) {
    s += "null";
    return;
  }
  s += "{\"cast\":" + std::to_string(shot.castFrame) + ",\"flew\":" + std::to_string(shot.flew) +
       ",\"distance\":" + std::to_string(shot.Distance());
  s += shot.flying ? ",\"flying\":true" : ",\"flying\":false";
  s += shot.hit ? ",\"hit\":true}" : ",\"hit\":false}";
}

}  // namespace

// What is shown stays as the player left it; the bout's own tools start over.
void TrainingTools::Reset() {
  // Everything not copied here falls back to its default, so a new display switch has to be added
  // to these lines to outlive a bout. The result is moved because the dummy owns its CPU through a
  // unique_ptr and cannot be copied.
  TrainingTools fresh;
  fresh.help = help, fresh.hitBoxes = hitBoxes, fresh.frameData = frameData, fresh.inputs = inputs;
  fresh.reach = reach, fresh.autoRefill = autoRefill;
  fresh.helpFound = helpFound;
  *this = std::move(fresh);
}

bool TrainingTools::Pressed(const platform::KeyboardState& keys, Key key) {
  return presses_.Vk(keys, key);
}

void RefillHitPoints(BattleState& state) {
  for (TPlayer& f : state.Fighters)
    if (!f.FFallen) f.FHitPoints = kFullHitPoints;
}

// Long enough to read at a glance (a second and a half of frames).
void TrainingTools::ShowSign(Sign sign) {
  sign_ = sign;
  signFrames_ = 90;
}

TrainingTools::Actions TrainingTools::ReadKeys(const platform::KeyboardState& keys, BoutSession& bout,
                                               uint64_t seed) {
  Actions done;
  // Counted down before the keys are read, so a sign raised in this call keeps all its 90 frames.
  if (signFrames_ > 0) --signFrames_;
  if (Pressed(keys, kHelpKey)) {
    help = !help;
    helpFound = true;
  }
  if (Pressed(keys, kHitBoxesKey)) hitBoxes = !hitBoxes;
  if (Pressed(keys, kFrameDataKey)) frameData = !frameData;
  if (Pressed(keys, kInputsKey)) inputs = !inputs;
  if (Pressed(keys, kReachKey)) reach = !reach;
  if (Pressed(keys, kPauseKey)) {
    const bool shift = keys.VkDown(kLeftShift) || keys.VkDown(kRightShift);
    if (shift) {
      // Shift+F4: full speed, half, a quarter, and round again.
      slow_ = slow_ == 1 ? 2 : slow_ == 2 ? 4 : 1;
      // The new rate starts on a fresh count, whatever was left of the old one.
      slowFrames_ = 0;
      ShowSign(slow_ == 1 ? Sign::FullSpeed : slow_ == 2 ? Sign::HalfSpeed : Sign::QuarterSpeed);
    } else {
      paused_ = !paused_;
      advance_ = false;
    }
  }
  // Tested after the pause key: pressing both in a running bout pauses it and still makes one
  // step.
  if (Pressed(keys, kAdvanceKey) && paused_) advance_ = true;
  if (Pressed(keys, kSaveKey)) {
    // The last controls are saved with the state, since a load has to put both back together.
    saved_ = Saved{bout.State, bout.LastInput};
    done.saved = true;
    ShowSign(Sign::Saved);
  }
  if (Pressed(keys, kLoadKey)) {
    if (saved_) {
      // Taken before Restore, which replaces the state being hashed. The save itself is kept, so
      // it can be loaded again and again.
      done.loadReplaced = Hash(bout.State);
      bout.Restore(saved_->state, saved_->last);
      dummy_.Restart();
      frames_.Interrupt();
      done.loaded = true;
    }
    ShowSign(saved_ ? Sign::Loaded : Sign::NothingSaved);
  }
  const bool shift = keys.VkDown(kLeftShift) || keys.VkDown(kRightShift);
  const bool refillKey = Pressed(keys, kRefillKey);
  if (refillKey && shift) {
    autoRefill = !autoRefill;
    ShowSign(autoRefill ? Sign::AutoRefillOn : Sign::AutoRefillOff);
  }
  // A fallen fighter does not count as wounded. The refill leaves it as it is, so counting it
  // would set off the automatic refill again after every 30 quiet steps.
  bool wounded = false;
  for (const TPlayer& f : bout.State.Fighters)
    wounded = wounded || (!f.FFallen && f.FHitPoints < kFullHitPoints);
  if ((refillKey && !shift) || (autoRefill && wounded && quiet_ >= kQuietBeforeRefill)) {
    done.refillReplaced = Hash(bout.State);
    // The refill is made on a copy and handed over through Restore, with the last controls
    // unchanged.
    BattleState refilled = bout.State;
    RefillHitPoints(refilled);
    bout.Restore(refilled, bout.LastInput);
    done.refilled = true;
    // Only the totals start over; the last hit stays on show.
    for (Damage& d : damage_) d.total = 0;
    quiet_ = 0;
    ShowSign(Sign::Refilled);
  }
  if (Pressed(keys, kRecordKey)) dummy_.ToggleRecording();
  if (Pressed(keys, kDummyKey)) dummy_.NextMode(seed);
  return done;
}

// Call it once a frame, as it uses up a waiting advance and moves the slow-motion count. At a
// quarter speed counts 1, 2 and 3 are skipped and 4 steps. While paused the count stands still and
// the slow motion has no say, so an advance steps at once.
bool TrainingTools::TakeStep() {
  // In slow motion the bout steps in one frame of every two or four; the
  // frames between show the last step, as a pause does.
  slowSkipped_ = !paused_ && slow_ > 1 && ++slowFrames_ % slow_ != 0;
  if (!paused_) return !slowSkipped_;
  const bool step = advance_;
  advance_ = false;
  return step;
}

void TrainingTools::Drive(TickInput& input, const BattleState& state, const TickInput& last) {
  dummy_.Drive(input, state, last);
}

void TrainingTools::Observe(const BattleState& before, const BattleState& after, const TickInput& input) {
  frames_.Observe(before, after);
  meter_.Observe(before, after);
  bool quiet = true;
  for (int side = 0; side < 2; ++side) {
    // Falling from 50 to 42 gives 8. Zero or less is no hit and leaves the last damage alone.
    const int lost = before.Fighters[side].FHitPoints - after.Fighters[side].FHitPoints;
    if (lost > 0) damage_[side].last = lost, damage_[side].total += lost;
    quiet = quiet && lost <= 0 && after.Fighters[side].FAttackKind == 0;
  }
  // One fighter attacking or losing hit points is enough to put the count back to zero for both.
  quiet_ = quiet ? quiet_ + 1 : 0;
  for (int side = 0; side < 2; ++side) {
    // A box live before the step, or made in it, tested in it; if the step
    // then took it away (its last frame, or a hit) it is kept to be seen.
    // A hit leaves the slash and the box's place; the last frame takes
    // both, so the box is put where it was, by the fighter as it now stands.
    const TPlayer& was = before.Fighters[side];
    const TPlayer& is = after.Fighters[side];
    const bool boxBefore = was.Effect.Life != kGone && was.Effect.BoxLife == kLive;
    const bool slashNew = was.Effect.Life == kGone && is.Effect.Life != kGone;
    const bool boxAfter = is.Effect.Life != kGone && is.Effect.BoxLife == kLive;
    // A box still live after the step is left out, because the state itself has it to draw. A
    // slash made and spent within one step is caught by slashNew.
    tested_[side].shown = !boxAfter && (boxBefore || slashNew);
    if (!tested_[side].shown) continue;
    // With the slash gone, only boxBefore can have led here, so the old offsets are those of a
    // live box. They are added to the fighter's new place: X 100, slash 20 and box 5 give 125.
    tested_[side].box = is.Effect.Life != kGone ? HitBox(is)
                                                : BoxAt(is.X + was.Effect.X + was.Effect.BoxX,
                                                        is.Y + was.Effect.Y + was.Effect.BoxY,
                                                        was.Effect.BoxWidth, was.Effect.BoxHeight);
  }
  for (int side = 0; side < 2; ++side) history_[side].Add(input.player[side]);
  lastUsed_ = input;
}

std::string TrainingTools::TraceJson() const {
  std::string s = "{";
  AppendBool(s, "help", help);
  AppendBool(s, "hitBoxes", hitBoxes);
  AppendBool(s, "frameData", frameData);
  AppendBool(s, "inputs", inputs);
  AppendBool(s, "reach", reach);
  AppendBool(s, "paused", paused_);
  AppendBool(s, "saved", saved_.has_value());
  AppendBool(s, "autoRefill", autoRefill);
  s += "\"slow\":" + std::to_string(slow_) + ",";
  // Indexed by the value of Sign, so the names must keep the enum's order and number.
  const char* signs[] = {"none",         "saved",         "loaded",    "nothingSaved", "refilled",
                         "autoRefillOn", "autoRefillOff", "fullSpeed", "halfSpeed",    "quarterSpeed"};
  s += "\"sign\":\"";
  s += signs[static_cast<int>(ShownSign())];
  s += "\",";
  s += "\"dummy\":{\"mode\":\"";
  s += ModeName(dummy_.GetMode());
  s += "\",\"level\":" + std::to_string(dummy_.CpuLevel());
  // The level is 0 outside the CPU mode, so a seed left from an earlier CPU is written as null.
  s += ",\"seed\":" + (dummy_.CpuLevel() ? std::to_string(dummy_.CpuSeed()) : std::string("null"));
  s += ",\"recorded\":" + std::to_string(dummy_.Recorded());
  s += ",\"at\":" + std::to_string(dummy_.PlaybackAt()) + "}";
  s += ",\"controls\":{\"p1\":" + std::to_string(lastUsed_.player[0].bits) +
       ",\"p2\":" + std::to_string(lastUsed_.player[1].bits) + "}";
  s += ",\"attacks\":{\"p1\":";
  AppendAttack(s, frames_.Last(0));
  s += ",\"p2\":";
  AppendAttack(s, frames_.Last(1));
  // The cells are plain letters and dots, which need no escaping in JSON.
  s += "},\"meter\":{\"p1\":\"" + meter_.Cells(0) + "\",\"p2\":\"" + meter_.Cells(1) + "\"";
  s += "},\"damage\":{";
  for (int side = 0; side < 2; ++side)
    s += std::string(side ? ",\"p2\":" : "\"p1\":") + "{\"last\":" + std::to_string(damage_[side].last) +
         ",\"total\":" + std::to_string(damage_[side].total) + "}";
  s += "},\"shots\":{\"p1\":";
  AppendShot(s, frames_.LastShot(0));
  s += ",\"p2\":";
  AppendShot(s, frames_.LastShot(1));
  s += "}}";
  return s;
}

}  // namespace varnel
