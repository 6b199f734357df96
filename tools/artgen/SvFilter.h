#pragma once

#include <algorithm>
#include <cmath>

namespace varnel::artgen {

// A state-variable filter (Chamberlin, oversampled twice for stability)
// giving low-, band- and high-pass outputs of one input stream.
class SvFilter {
 public:
  void Set(double cutoff, double rate, double resonance) {
    double f = 2.0 * std::sin(3.14159265358979 * std::min(cutoff, rate * 0.22) / (rate * 2.0));
    f_ = f;
    q_ = 1.0 / std::max(0.5, resonance);
  }
  void Run(double in) {
    for (int i = 0; i < 2; ++i) {
      low_ += f_ * band_;
      high_ = in - low_ - q_ * band_;
      band_ += f_ * high_;
    }
  }
  double Low() const { return low_; }
  double Band() const { return band_; }
  double High() const { return high_; }

 private:
  double f_ = 0.1, q_ = 1.0;
  double low_ = 0, band_ = 0, high_ = 0;
};

}  // namespace varnel::artgen
