// A reason the program cannot start at all (no display, an unreadable glyph table); main prints it.
#pragma once

#include <stdexcept>
#include <string>

namespace screen {

class StartupError : public std::runtime_error {
 public:
  explicit StartupError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace screen
