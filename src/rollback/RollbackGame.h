#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "battle/TickInput.h"
#include "rollback/StepReport.h"

namespace varnel::rollback {

// What the rollback session needs of a game: a state it can copy as bytes
// (saving and restoring is a plain copy), a deterministic step over both
// players' controls, and a hash two machines can compare.
template <class G>
concept RollbackGame = requires(typename G::State& s, const typename G::State& cs, const TickInput& in) {
  requires std::is_trivially_copyable_v<typename G::State>;
  { G::Step(s, in) } -> std::same_as<StepReport>;
  { G::Hash(cs) } -> std::convertible_to<uint64_t>;
};

}  // namespace varnel::rollback
