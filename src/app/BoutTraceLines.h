#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace varnel {

// The trace lines of the bout being played, kept in memory as they are made
// whether or not a trace is written, so that a fault found online can be
// written out with the ticks that led to it. It keeps the newest lines up
// to kMaxBytes; older ones go first (their frame numbers show the gap).
class BoutTraceLines {
 public:
  static constexpr size_t kMaxBytes = 16u << 20;

  void Clear() {
    lines_.clear();
    bytes_ = 0;
  }
  void Add(std::string line);
  // Every line kept, each ending in a newline.
  std::string Text() const;
  size_t Count() const { return lines_.size(); }

 private:
  std::deque<std::string> lines_;
  size_t bytes_ = 0;
};

}  // namespace varnel
