// The slot machine: its screen, entered from the game menu.
#pragma once

#include "shell/program.h"

namespace slots {

shell::Entry PlaySlotMachine(shell::Program& program);

}  // namespace slots
