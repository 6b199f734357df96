#pragma once

#include <optional>
#include <string>

namespace varnel {

// What the screens show of an online match and the one thing they do to it:
// the loadout's view of the other side and its Start, the result's line and
// the bout's indicator.
class OnlineView {
 public:
  virtual ~OnlineView() = default;
  virtual bool OwnReady() const = 0;
  virtual bool OtherChosen() const = 0;
  virtual bool OtherReady() const = 0;
  virtual std::string OtherName() const = 0;
  virtual int RoundTripMs() const = 0;
  // How a match found through a room reaches the other side, in words for
  // the player ("" for a match by address).
  virtual std::string PathWords() const { return {}; }
  // The loadout's Start: this side is ready.
  virtual void Ready() = 0;
  // The line under the result: the keys, who waits for whom ("" for none).
  virtual std::string ResultLine() const = 0;
  // The indicator F1 toggles in the bout ("" while hidden).
  virtual std::string IndicatorLine() const = 0;
  // While the other side is not heard: the seconds the match still waits.
  virtual std::optional<int> InterruptedSecondsLeft() const = 0;
  // The loadout's lines on the input delay: the one played (the larger of
  // the two sides') with each side's, and what the ping suggests ("" until
  // it is measured).
  virtual std::string DelayLine() const = 0;
  virtual std::string SuggestionLine() const = 0;
};

}  // namespace varnel
