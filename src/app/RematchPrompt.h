#pragma once

#include <optional>
#include <string>

namespace varnel {

// The result of an online bout: R or a pad's Start asks for a rematch, Space
// or Escape goes back to the title (the keys of the result screen offline
// too). A key still held from the bout counts only once it was let go, so a
// player pressing a key in the last exchange does not answer by accident.
// It also makes the line that says who waits for whom.
class RematchPrompt {
 public:
  // The keys as they are this frame; the first fresh press is the answer.
  void Keys(bool rematch, bool back);
  const std::optional<bool>& Answer() const { return answer_; }

  // The result screen's line from this side's answer and the other's (the
  // other's name fills it in).
  static std::string Line(std::optional<bool> own, std::optional<bool> other, const std::string& otherName);

 private:
  bool armed_ = false;
  std::optional<bool> answer_;
};

}  // namespace varnel
