#include "match/BoutRecording.h"

#include "battle/Battle.h"

namespace varnel {

replay::ReplayOutcome OutcomeOf(const BattleState& state) {
  bool fallen1 = state.Fighters[0].FFallen, fallen2 = state.Fighters[1].FFallen;
  if (fallen1 && fallen2) return replay::ReplayOutcome::kBothFell;
  if (fallen2) return replay::ReplayOutcome::kPlayer1;
  if (fallen1) return replay::ReplayOutcome::kPlayer2;
  return replay::ReplayOutcome::kUndecided;
}

void BoutRecording::Start(const replay::ReplayHeader& header, const BattleState& state) {
  recorder_.emplace(header, Hash(state));
  outcome_ = OutcomeOf(state);
}

void BoutRecording::Step(const TickInput& input, const BattleState& after) {
  if (!recorder_ || recorder_->Full()) return;
  recorder_->Record(input, Hash(after));
  outcome_ = OutcomeOf(after);
}

void BoutRecording::StepHashed(const TickInput& input, uint64_t hashAfter, const BattleState& shown) {
  if (!recorder_ || recorder_->Full()) return;
  recorder_->Record(input, hashAfter);
  outcome_ = OutcomeOf(shown);
}

std::optional<replay::BoutReplay> BoutRecording::Snapshot(const BattleState& state) const {
  if (!recorder_) return std::nullopt;
  return recorder_->Finish(OutcomeOf(state));
}

void BoutRecording::End(const replay::ReplayStore& store, std::ostream& err) {
  if (!recorder_) return;
  replay::BoutReplay replay = recorder_->Finish(outcome_);
  recorder_.reset();
  store.SaveOrReport(replay, err);
}

}  // namespace varnel
