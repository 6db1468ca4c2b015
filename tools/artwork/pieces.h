// The pictorial pieces, read from the XPM files next to the generator.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace artgen {

struct Pieces {
  // Reel symbols, 24 x 24, in strip order of their first appearance:
  // seven, BAR, apple, watermelon, plum, lemon, cherries.
  std::vector<Image> symbols;
  // The same seven symbols as 9 x 9 pictures for the pay table.
  std::vector<Image> minis;
  // Robot faces, 24 x 24, in the order of the face table (idle A, idle B,
  // thinking, pointing, refusing, from behind, collapsed, cheering,
  // sunglasses, glasses, waving).
  std::vector<Image> faces;
  // Card pictures, 13 x 15, for kinds 1 to 8.
  std::vector<Image> cards;
  Image icon;  // 32 x 32
};

// The XPM file names, for the build's dependency list and for error messages.
std::vector<std::string> PieceFiles();

Pieces LoadPieces(const std::string& dir);

}  // namespace artgen
