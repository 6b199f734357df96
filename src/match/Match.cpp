#include "match/Match.h"

#include "cpu/CpuPlayer.h"
#include "match/BrainSource.h"
#include "training/TrainingTools.h"

namespace varnel {

void Match::Start(const MatchSetup& setup, const SideArt& art1, const SideArt& art2, TrainingTools* tools) {
  setup_ = setup;
  driver_ = nullptr;
  Bout.Start(setup.slot[0].record, setup.slot[1].record, art1, art2, setup.rules);
  for (int p = 0; p < 2; ++p)
    cpu_[p] = setup.slot[p].cpuLevel > 0 && setup.ReadHere(p)
                  ? std::make_unique<BrainSource>(
                        std::make_unique<CpuPlayer>(p, setup.slot[p].cpuLevel, setup.slot[p].cpuSeed),
                        Bout.State, Bout.LastInput)
                  : nullptr;
  tools_ = setup.Training() ? tools : nullptr;
  training_ = tools_ ? std::make_unique<TrainingSources>(*tools_, Bout.State, Bout.LastInput) : nullptr;
}

void Match::Leave() {
  for (auto& cpu : cpu_) cpu.reset();
  training_.reset();
  tools_ = nullptr;
  driver_ = nullptr;
}

ControlSource* Match::Source(int side) {
  if (!setup_.ReadHere(side)) return nullptr;
  // Online, this machine's player 1 controls play its own side.
  ControlSource* usual = cpu_[side] ? cpu_[side].get() : &deviceRead_[setup_.Online() ? 0 : side];
  if (!training_) return usual;
  return side == 0 ? &training_->Player1(usual) : &training_->Dummy(usual);
}

StepEvents Match::Tick() {
  // Every device is read once a tick, also while the CPU, the other machine
  // or a replay plays its side, so a tap made meanwhile is not taken as the
  // player's in a later bout.
  for (int p = 0; p < 2; ++p) {
    ControlSource* device = devices_.Source(p);
    deviceRead_[p].value = device ? device->Read() : Controls{};
  }
  TickInput read;
  // Player 1 first: the training dummy's source uses what player 1's read.
  for (int p = 0; p < 2; ++p) {
    ControlSource* source = Source(p);
    if (!source) continue;
    const Controls controls = source->Read();
    if (focused_ || cpu_[p]) read.player[p] = controls;
  }
  if (driver_) return driver_->Step(read);
  const BattleState before = Bout.State;
  StepEvents events = Bout.Step(read);
  Recording.Step(read, Bout.State, Bout.Round);
  if (tools_) tools_->Observe(before, Bout.State, read);
  return events;
}

replay::ReplayHeader Match::Header(uint64_t rulesHash, const std::string& ownName,
                                   const std::string& otherName) const {
  replay::ReplayHeader header;
  header.rulesHash = rulesHash;
  switch (setup_.mode) {
    case MatchMode::Training:
      header.mode = replay::ReplayMode::kTraining;
      break;
    case MatchMode::OnlineHost:
    case MatchMode::OnlineGuest:
      header.mode = replay::ReplayMode::kOnline;
      break;
    default:
      header.mode = replay::ReplayMode::kVersus;
      break;
  }
  const int own = setup_.OwnSide();
  if (setup_.Online()) {
    header.side[1 - own].kind = replay::PlayerKind::kRemote;
    header.side[1 - own].name = otherName;
  }
  header.side[own].name = ownName;
  for (int p = 0; p < 2; ++p) {
    replay::ReplaySide& side = header.side[p];
    side.weapon = {Bout.Records[p].Category, Bout.Records[p].Index};
    // The CPU's controls are saved like a player's; its level and seed say
    // who it was.
    if (cpu_[p]) {
      side.kind = replay::PlayerKind::kCpu;
      side.cpuLevel = static_cast<uint8_t>(setup_.slot[p].cpuLevel);
      side.cpuSeed = setup_.slot[p].cpuSeed;
      side.name = "CPU";
      // Training against a CPU stays training, online stays online.
      if (header.mode == replay::ReplayMode::kVersus) header.mode = replay::ReplayMode::kCpu;
    }
  }
  return header;
}

}  // namespace varnel
