// The pairs game's opening: the show of the eight kinds, the shuffling sweeps and the deal.
#pragma once

#include "pairs/pairs_rules.h"
#include "shell/program.h"

namespace pairs {

// From the blackout up to the first prompt: 32 backs on the table, the game dealt and counted
// from zero, the message line blank.
void OpenTable(shell::Program& program, PairsGame& game);

}  // namespace pairs
