// The top of the program: start-up and the trampoline over the entry points, the only code that knows the games.
#pragma once

#include "screen/services.h"
#include "shell/program.h"

namespace top {

// Starts the program and runs it until the window is closed (screen::WindowClosed).
[[noreturn]] void Run(screen::Services& services, const shell::StartingState& starting = {});

}  // namespace top
