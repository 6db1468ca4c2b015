// A reason the program cannot start at all (no display, an unreadable glyph table): it ends the run.
#pragma once

#include <string>

#include "core/run_ending.h"

namespace screen {

class StartupError : public quib::RunEndingError {
 public:
  explicit StartupError(const std::string& what) : quib::RunEndingError(what, quib::FailedRun) {}
};

}  // namespace screen
