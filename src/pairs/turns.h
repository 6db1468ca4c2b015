// The pairs game's turns: the two picks, a miss, a match, and the end with its verdict.
#pragma once

#include <string>

#include "pairs/pairs_rules.h"
#include "shell/program.h"

namespace pairs {

// Plays turns until all 16 pairs are removed.
void PlayTurns(shell::Program& program, PairsGame& game);

// Shows the turn count and the verdict, then clears the game area.
void EndGame(shell::Program& program, const PairsGame& game);

// The end's count line: the turn count as an ideographic space and full-width digits, then the
// words; a count of 1,000 or more keeps to the line's 16 cells (up to 99,999,999 turns).
std::string TurnCountText(int moveCount);
inline constexpr const char* EndWords = "手で終了";

}  // namespace pairs
