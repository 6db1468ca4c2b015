// The errors of a run, by what they do, and the one path by which either program reports the
// error that ends it.
//
// Trapped: quib::RunTimeError (core/run_time_error.h), raised by a screen for a wrong argument or
// an impossible state. The error trap catches it wherever it is raised; the program beeps, shows
// "ERR" and goes on.
//
// Ending the run: every other exception. It passes the trap and reaches the program's main, which
// prints it as one line, "PROGRAM: what", made printable (core/quoted.h), and exits with its status: a RunEndingError carries its
// own; anything else (a bitmap that cannot be decoded, no memory left) ends with FailedRun.
#pragma once

#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/quoted.h"

namespace quib {

// The exit statuses of a run that ends in an error.
inline constexpr int FailedRun = 1;  // the program could not start, or could not write a file
inline constexpr int BadInput = 2;   // the command line or the script is wrong or cannot be read

class RunEndingError : public std::runtime_error {
 public:
  RunEndingError(const std::string& what, int status) : std::runtime_error(what), status_(status) {}
  int ExitStatus() const { return status_; }

 private:
  int status_;
};

struct RunEnding {
  int status;
  std::string message;
};

inline RunEnding EndingOf(const std::exception& error) {
  const auto* ending = dynamic_cast<const RunEndingError*>(&error);
  return {ending != nullptr ? ending->ExitStatus() : FailedRun, error.what()};
}

// Prints the ending as its one line and returns its exit status.
inline int Report(std::string_view program, const RunEnding& ending, std::ostream& err) {
  err << program << ": " << Printable(ending.message) << "\n";
  return ending.status;
}

}  // namespace quib
