// The slot machine: its screen, entered from the game menu.
#pragma once

#include <optional>

#include "shell/program.h"

namespace slots {

shell::Entry PlaySlotMachine(shell::Program& program);

// For tests only: the credits every following game starts with instead of 100, so that a test can
// bring the bank to its limit in one spin; std::nullopt gives the usual start again.
void SetStartingCreditsForTests(std::optional<long> credits);

}  // namespace slots
