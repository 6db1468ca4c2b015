// The pairs game: the opening, the turns until every pair is found, the verdict.
#include "pairs/pairs.h"

#include "pairs/opening.h"
#include "pairs/turns.h"

namespace pairs {

shell::Entry PlayPairs(shell::Program& program) {
  PairsGame game;
  OpenTable(program, game);
  PlayTurns(program, game);
  EndGame(program, game);
  return shell::Entry::ShowGameMenu;
}

}  // namespace pairs
