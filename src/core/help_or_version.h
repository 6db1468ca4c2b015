// --help and --version, answered alike by each of Quib's programs.
#pragma once

#include <iostream>
#include <optional>
#include <string_view>

namespace quib {

// The exit code when the one argument asks for the help or the version (printed on standard
// output); nothing for any other command line.
inline std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program, std::string_view help) {
  if (argc != 2) return std::nullopt;
  const std::string_view option = argv[1];
  if (option == "--help") {
    std::cout << help;
    return 0;
  }
  if (option == "--version") {
    std::cout << program << ' ' << QUIB_VERSION << "\n";
    return 0;
  }
  return std::nullopt;
}

}  // namespace quib
