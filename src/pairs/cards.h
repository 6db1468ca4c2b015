// Drawing the pairs cards into their cells.
#pragma once

#include "art/regions.h"
#include "pairs/pairs_rules.h"
#include "shell/program.h"

namespace pairs {

// The card pictures by their place in a kind's row of the sprite bitmap.
inline constexpr int FaceStage = 0;
inline constexpr int BackStage = 4;

// Copies picture `stage` of the kind's row into the place's cell.
inline void DrawCard(shell::Program& program, Place place, int kind, int stage) {
  const art::Rect to = art::CardCell(place.column, place.row);
  program.screen.DrawPiece(to.x, to.y, art::BitmapId::Sprite, art::CardPicture(kind, stage));
}

// A card's back with its top-left corner anywhere, as the sweeps and the deal draw it.
inline void DrawBackAt(shell::Program& program, double x, double y) {
  program.screen.DrawPiece(x, y, art::BitmapId::Sprite, art::CardBack);
}

}  // namespace pairs
