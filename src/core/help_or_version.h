// --help and --version (-h and -V), answered alike by each of Quib's programs, and the words
// either uses to refuse a command line.
#pragma once

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "core/quoted.h"
#include "core/run_ending.h"

namespace quib {

// As getopt_long takes them: a long option may be shortened.
inline bool AsksForHelp(std::string_view word) {
  return word == "-h" || (word.size() > 2 && std::string_view("--help").starts_with(word));
}
inline bool AsksForVersion(std::string_view word) {
  return word == "-V" || (word.size() > 2 && std::string_view("--version").starts_with(word));
}

// A wrong command line: one line naming what is wrong, made printable, then the usage lines; the
// exit status.
inline int BadCommandLine(std::string_view program, std::string_view what, std::string_view usage) {
  std::cerr << program << ": " << Printable(what) << "\n" << usage;
  return BadInput;
}

// Standard output checked once everything is written to it: the exit status.
inline int CheckedOutput(std::string_view program) {
  errno = 0;
  std::cout.flush();
  if (std::cout) return 0;
  std::cerr << program << ": cannot write standard output" << (errno != 0 ? ": " : "")
            << (errno != 0 ? std::strerror(errno) : "") << "\n";
  return FailedRun;
}

// For a command line whose first word asks for the help or the version: the exit status after
// answering it on standard output, or, since either stands alone, after naming the word that
// follows it (`isOption` tells the program's own options from unknown ones). Nothing for any
// other command line.
template <class IsOption>
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program, std::string_view help,
                                       std::string_view usage, IsOption isOption) {
  if (argc < 2 || (!AsksForHelp(argv[1]) && !AsksForVersion(argv[1]))) return std::nullopt;
  if (argc > 2) {
    const std::string next = argv[2];
    const bool unknown = next.size() > 1 && next[0] == '-' && !isOption(next);
    return BadCommandLine(program, (unknown ? "unknown option '" : "unexpected argument '") + next + "'", usage);
  }
  if (AsksForHelp(argv[1])) {
    std::cout << help;
  } else {
    std::cout << program << ' ' << QUIB_VERSION << "\n";
  }
  return CheckedOutput(program);
}

}  // namespace quib
