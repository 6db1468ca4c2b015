// The pairs game's opening: the show of the eight kinds, the shuffling sweeps and the deal.
#pragma once

#include "pairs/pairs_rules.h"
#include "shell/language.h"
#include "shell/program.h"

namespace pairs {

namespace text {

using shell::Text;

// The message line's texts, each 16 cells wide so that it covers the one before.
inline constexpr Text EightKinds = {" ８種類のカード ", "8 kinds of cards"};
inline constexpr Text Shuffling = {" シャフル中です ", "  Shuffling...  "};
inline constexpr Text LetsBegin = {"では始めましょう", "  Let's begin!  "};

}  // namespace text

// From the blackout up to the first prompt: 32 backs on the table, the game dealt and counted
// from zero, the message line blank.
void OpenTable(shell::Program& program, PairsGame& game);

}  // namespace pairs
