#pragma once

#include <stdexcept>

namespace varnel {

// Raised by the pad component's reporter for a failed DirectInput call when
// its debug option dioExceptOnError is set; the message is the report line.
class EDDID : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace varnel
