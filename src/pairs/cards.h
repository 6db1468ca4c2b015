// Drawing the pairs cards into their cells.
#pragma once

#include "art/regions.h"
#include "pairs/pairs_rules.h"
#include "shell/program.h"

namespace pairs {

// The card pictures by their place in a kind's row of the sprite bitmap.
inline constexpr int FaceStage = 0;
inline constexpr int BackStage = 4;

// Copies picture `stage` of the kind's row into the cell.
inline void DrawCard(shell::Program& program, Cell cell, int kind, int stage) {
  const art::Rect to = art::CardCell(cell.column, cell.row);
  const art::Rect from = art::CardPicture(kind, stage);
  program.screen.DrawImage(to.x, to.y, from.w, from.h, art::BitmapId::Sprite, from.x, from.y);
}

}  // namespace pairs
