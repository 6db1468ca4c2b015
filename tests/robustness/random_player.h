// A random player: from a seed it writes a mouse and keyboard session over the headless front end,
// aiming at whatever the screen it sees offers, and checks what the program does as it goes.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

namespace robustness {

// A check that did not hold; the message says which and when.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Findings {
  std::int64_t virtualTime = 0;  // microseconds the program ran
  std::int64_t wallTime = 0;     // microseconds it took
  std::int64_t traceLines = 0;
  std::set<std::string> screens;          // the screens shown
  std::map<std::string, int> endings;     // how often each game ending was reached
};

// Plays one session of the given virtual length from the seed; every line of the script it writes
// goes to `script` as it is written, so that it outlives a crash. Throws Failure.
Findings PlaySession(std::uint64_t seed, std::int64_t virtualMilliseconds, std::ostream& script);

// Runs a written script with the same checks. Throws Failure.
Findings ReplaySession(std::istream& script);

}  // namespace robustness
