#pragma once

namespace varnel {

// PLACEHOLDER until the menu panel work lands: the title's page control.
class TMenuPanel {};

}  // namespace varnel
