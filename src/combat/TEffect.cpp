#include "combat/TEffect.h"

namespace varnel {

void TEffect::Advance(int /*moveCount*/) {}

}  // namespace varnel
