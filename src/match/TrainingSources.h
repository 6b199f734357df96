#pragma once

#include "battle/BattleState.h"
#include "input/ControlSource.h"
#include "training/TrainingTools.h"

namespace varnel {

// The training dummy as both players' control sources. Player 1's reads its
// usual source and holds nothing while the dummy records (player 1's
// controls move the dummy then); player 2's reads its usual source and hands
// it, with player 1's, to the dummy, which plays it as its mode says. The
// match reads player 1's first, as it reads every pair.
class TrainingSources {
 public:
  TrainingSources(TrainingTools& tools, const BattleState& state, const TickInput& last)
      : player1_(*this), dummy_(*this), tools_(tools), state_(state), last_(last) {}
  TrainingSources(const TrainingSources&) = delete;
  TrainingSources& operator=(const TrainingSources&) = delete;

  // The sources over player 1's and player 2's usual ones.
  ControlSource& Player1(ControlSource* usual) {
    usual_[0] = usual;
    return player1_;
  }
  ControlSource& Dummy(ControlSource* usual) {
    usual_[1] = usual;
    return dummy_;
  }

 private:
  struct Player1Side : ControlSource {
    explicit Player1Side(TrainingSources& t) : t(t) {}
    Controls Read() override {
      t.read_ = t.usual_[0] ? t.usual_[0]->Read() : Controls{};
      return t.tools_.Dummy().GetMode() == TrainingDummy::Mode::Record ? Controls{} : t.read_;
    }
    TrainingSources& t;
  };
  struct DummySide : ControlSource {
    explicit DummySide(TrainingSources& t) : t(t) {}
    Controls Read() override {
      TickInput both{{t.read_, t.usual_[1] ? t.usual_[1]->Read() : Controls{}}};
      t.tools_.Drive(both, t.state_, t.last_);
      return both.player[1];
    }
    TrainingSources& t;
  };

  Player1Side player1_;
  DummySide dummy_;
  TrainingTools& tools_;
  const BattleState& state_;
  const TickInput& last_;
  ControlSource* usual_[2] = {nullptr, nullptr};
  Controls read_;
};

}  // namespace varnel
