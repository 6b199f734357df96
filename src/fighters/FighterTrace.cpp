#include "fighters/FighterTrace.h"

namespace varnel {

// PLACEHOLDER until the fighter work lands.
void AppendFighterJson(std::string& out, const TPlayer* /*fighter*/) { out += "null"; }

}  // namespace varnel
