// Reversi against the robot: its screen, entered from the game menu.
#pragma once

#include "shell/program.h"

namespace reversi {

shell::Entry PlayReversi(shell::Program& program);

}  // namespace reversi
