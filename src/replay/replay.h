// Running the program headless over a script, printing what a person would see and hear.
#pragma once

#include <istream>
#include <ostream>

namespace replay {

// Runs the whole program from launch; the trace goes to out. Returns the exit status:
// 0 when the run ended, 2 for a malformed script line (reported on err).
int RunReplay(std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace replay
