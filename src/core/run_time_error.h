// The one exception type for every run-time error; the trampoline turns it into the error trap.
#pragma once

#include <stdexcept>
#include <string>

namespace quib {

class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace quib
