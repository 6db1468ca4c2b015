// The top of the program: start-up and the trampoline over the entry points, and the one assembly
// of a run that every program starts.
#pragma once

#include <cstdint>
#include <string>

#include "driver/driver.h"
#include "driver/front_end.h"
#include "replay/script.h"
#include "shell/program.h"

namespace top {

// How a run ended.
struct Ending {
  int status = 0;         // 0 when the window was closed, else the exit status of the error (core/run_ending.h)
  std::string error;      // what went wrong, when status is not 0
  std::int64_t time = 0;  // the program time at the end
};

// A whole run: the driver over the front end with its options, the services over the driver, and
// the program from start-up in its starting state (its language, its time of day) until the
// window is closed. The trace, if any, ends with the close's `end` line and is flushed. Any error
// that ends the run ends it here, as the Ending, after what was traced before it is flushed if it
// can be.
Ending RunProgram(driver::FrontEnd& frontEnd, const driver::Options& options,
                  const shell::StartingState& starting = {});

// The time of day a run starts at, in seconds since midnight, which its starting state carries and
// its recording opens with: the clock line of the script it plays, else the front end's at launch.
int StartingTimeOfDay(driver::FrontEnd& frontEnd, replay::Script* script);

}  // namespace top
