/*
 * Records a bout as it is played: a start takes the opening state's hash, each step adds its input
 * and the hash after it, and the end stores the result. The outcome is refreshed with each
 * recorded step, so ending needs no state from the caller.
 */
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

// A match of several rounds ignores the fallen flags, since a fall may end just one round; a
// winner other than 0 or 1 counts as both fell.
replay::ReplayOutcome OutcomeOf(const BattleState& state, const RoundState& round) {
  if (round.rules.Single()) return OutcomeOf(state);
  if (round.phase != RoundPhase::kOver) return replay::ReplayOutcome::kUndecided;
  const int winner = round.MatchWinner();
  return winner == 0   ? replay::ReplayOutcome::kPlayer1
         : winner == 1 ? replay::ReplayOutcome::kPlayer2
                       : replay::ReplayOutcome::kBothFell;
}

void BoutRecording::Start(const replay::ReplayHeader& header, const BattleState& state,
                          const RoundState& round) {
  replay::ReplayHeader h = header;
  // The rules in play replace those in the caller's header, so the header agrees with the round
  // being hashed.
  h.roundsToWin = round.rules.roundsToWin;
  h.roundSeconds = round.rules.roundSeconds;
  recorder_.emplace(h, MatchHash(state, round));
  outcome_ = OutcomeOf(state, round);
}

void BoutRecording::Step(const TickInput& input, const BattleState& after, const RoundState& round) {
  // Once the recorder is full the outcome stops too, and so still belongs to the last step stored.
  if (!recorder_ || recorder_->Full()) return;
  recorder_->Record(input, MatchHash(after, round));
  outcome_ = OutcomeOf(after, round);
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
  // Cleared before saving, so a second call finds nothing to save.
  recorder_.reset();
  store.SaveOrReport(replay, err);
}

}  // namespace varnel
