// The game panels of the artwork bitmap and the game pieces of the sprite
// bitmap and the reel strip.
#pragma once

#include "image.h"
#include "pieces.h"

namespace artgen {

// Panels are 144 x 128, drawn in panel coordinates (window x - 176, window y).
Image SlotPanel(const Pieces& p, const Image& strip);
Image ReversiPanel();
Image PairsPanel();

// The 24 x 480 reel strip.
Image ReelStrip(const Pieces& p);

// Sprite pieces, each at its own sprite rectangle inside a full sprite bitmap.
void DrawSlotSprites(Image& sprites);
void DrawDiscSprites(Image& sprites);
void DrawFaceSprites(Image& sprites, const Pieces& p);
void DrawCardSprites(Image& sprites, const Pieces& p);

// One 12 x 12 board square with its top and left grid lines, empty.
Image EmptySquare();

}  // namespace artgen
