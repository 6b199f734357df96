/*
 * Rewrites player 2's controls for one step as the current mode says. ToggleRecording and NextMode
 * keep two rules that Drive relies on without checking: Playback is entered only with a recording
 * that is not empty, and a CPU player exists whenever the mode is Cpu.
 */
#include "training/TrainingDummy.h"

#include <cstdio>

#include "cpu/CpuPlayer.h"

namespace varnel {

void TrainingDummy::ToggleRecording() {
  if (mode_ != Mode::Record) {
    // Starting again from any other mode drops the old recording at once.
    recording_.clear();
    mode_ = Mode::Record;
    return;
  }
  // Nothing recorded: back to the usual controls.
  mode_ = recording_.empty() ? Mode::Usual : Mode::Playback;
  at_ = 0;
}

void TrainingDummy::NextMode(uint64_t seed) {
  switch (mode_) {
    case Mode::Usual:
      mode_ = Mode::Stand;
      return;
    case Mode::Stand:
      mode_ = Mode::Cpu;
      level_ = CpuPlayer::kMinLevel;
      break;
    case Mode::Cpu:
      if (level_ < CpuPlayer::kMaxLevel) {
        ++level_;
        break;
      }
      mode_ = recording_.empty() ? Mode::Usual : Mode::Playback;
      at_ = 0;
      cpu_.reset();
      return;
    case Mode::Record:
    case Mode::Playback:
      // A recording cut by the cycle keeps what it has.
      mode_ = Mode::Usual;
      return;
  }
  // Only the cases that chose a CPU level break out to here; the others have returned.
  seed_ = seed;
  MakeCpu();
  std::fprintf(stderr, "varnel: training dummy: CPU level %d, seed %llu (--cpu-seed %llu repeats it)\n",
               level_, static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(seed_));
}

void TrainingDummy::Restart() {
  at_ = 0;
  if (mode_ == Mode::Cpu) MakeCpu();
}

void TrainingDummy::Clear() {
  *this = TrainingDummy{};
}

void TrainingDummy::MakeCpu() {
  cpu_ = std::make_unique<CpuPlayer>(1, level_, seed_);
}

void TrainingDummy::Drive(TickInput& input, const BattleState& state, const TickInput& last) {
  Controls& dummy = input.player[1];
  switch (mode_) {
    case Mode::Usual:
      return;
    case Mode::Stand:
      dummy = Controls{};
      return;
    case Mode::Cpu:
      dummy = cpu_->Decide(state, last);
      return;
    case Mode::Record:
      dummy = input.player[0];
      input.player[0] = Controls{};
      recording_.push_back(dummy);
      // The 600th step is stored first, then this switches to playback, so the next call replays
      // step 0.
      if (Recorded() >= kMaxRecording) ToggleRecording();
      return;
    case Mode::Playback:
      dummy = recording_[static_cast<size_t>(at_)];
      // Three recorded steps play as 0, 1, 2, 0.
      at_ = (at_ + 1) % Recorded();
      return;
  }
}

}  // namespace varnel
