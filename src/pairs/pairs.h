// The pairs game: its screen, entered from the game menu.
#pragma once

#include "shell/program.h"

namespace pairs {

shell::Entry PlayPairs(shell::Program& program);

}  // namespace pairs
