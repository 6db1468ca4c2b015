// The one error that is trapped: the trampoline turns it into the error trap and the program goes
// on (every other error ends the run: core/run_ending.h).
#pragma once

#include <stdexcept>
#include <string>

namespace quib {

class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace quib
