// Running the program headless over a script, printing what a person would see and hear.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "platform/headless/headless_front_end.h"
#include "shell/program.h"

namespace replay {

// How a headless run ended.
struct Ending {
  int status = 0;         // 0 when the window was closed, 1 when start-up failed, 2 for a malformed line
  std::string error;      // what went wrong, when status is not 0
  std::int64_t time = 0;  // the virtual time at the end
};

// Runs the whole program from launch over a script, each traced line going to trace, the
// closing `end` line included; and each input the program reads to record, if given; and what a
// screen reader would hear to reader, if given.
Ending Play(std::istream& script, screen::TraceSink& trace, const shell::StartingState& starting = {},
            screen::InputLog* record = nullptr, screen::Reader* reader = nullptr);

// Play with the trace printed to out and any error reported on err; returns the exit status.
int RunReplay(std::istream& script, std::ostream& out, std::ostream& err,
              const shell::StartingState& starting = {});

}  // namespace replay
