// Running the program headless over a script, printing what a person would see and hear.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless_front_end.h"
#include "replay/script.h"
#include "shell/program.h"
#include "top/run.h"

namespace replay {

// A whole run over any front end, and how it ended, as every program runs it (top/run.h).
using top::Ending;
using top::RunProgram;

// Runs the whole program from launch over a script, in the starting state but at the time of day
// of the script's clock line, each traced line going to trace, the closing `end` line included;
// and each input the program reads to record, if given; and what a screen reader would hear to
// reader, if given. Any error that ends the run ends it here, as the Ending; a read error names
// the script as scriptName. No snapshot is written over a kept file.
Ending Play(std::istream& script, driver::TraceSink& trace, const shell::StartingState& starting = {},
            driver::InputLog* record = nullptr, screen::Reader* reader = nullptr,
            const std::string& scriptName = "the script", std::vector<KeptFile> kept = {});

// Play with the trace printed to out, each write checked, and any error reported on err; returns
// the exit status.
int RunReplay(std::istream& script, std::ostream& out, std::ostream& err, const shell::StartingState& starting = {},
              const std::string& scriptName = "the script", std::vector<KeptFile> kept = {});

// "cannot write standard output", with the reason the last write failed.
std::string CannotWriteOutput();

}  // namespace replay
