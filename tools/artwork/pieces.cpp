/*
 * Loads the XPM pictures into a Pieces value and checks the size of each on arrival, so code that
 * draws them can rely on fixed dimensions. The name tables drive both the loading and the list of
 * file names, and their order becomes the index order of the vectors. A wrong size throws, so a
 * caller never receives a partly filled result.
 */
#include "pieces.h"

#include <stdexcept>

#include "xpm.h"

namespace artgen {

namespace {

// Serves both symbol sets, so symbols[i] and minis[i] match: index 2 is reel-apple.xpm and
// pay-apple.xpm.
const char* const SymbolNames[] = {"seven", "bar", "apple", "watermelon", "plum", "lemon", "cherries"};
const char* const FaceNames[] = {"idle-a",     "idle-b",    "thinking", "pointing",   "refusing", "from-behind",
                                 "collapsed",  "cheering",  "sunglasses", "glasses",  "waving"};
const char* const CardNames[] = {"star", "moon", "sun", "earth", "plant", "animal", "human", "love"};

Image Load(const std::string& dir, const std::string& file, int w, int h) {
  Image img = LoadXpm(dir + "/" + file);
  if (img.Width() != w || img.Height() != h)
    throw std::runtime_error(file + ": expected " + std::to_string(w) + " x " + std::to_string(h));
  return img;
}

}  // namespace

// Prefixes are spelled out again in LoadPieces, so a new group of pieces must be added in both.
std::vector<std::string> PieceFiles() {
  std::vector<std::string> out;
  for (const char* n : SymbolNames) out.push_back(std::string("reel-") + n + ".xpm");
  for (const char* n : SymbolNames) out.push_back(std::string("pay-") + n + ".xpm");
  for (const char* n : FaceNames) out.push_back(std::string("face-") + n + ".xpm");
  for (const char* n : CardNames) out.push_back(std::string("card-") + n + ".xpm");
  out.push_back("icon.xpm");
  return out;
}

Pieces LoadPieces(const std::string& dir) {
  Pieces p;
  for (const char* n : SymbolNames) p.symbols.push_back(Load(dir, std::string("reel-") + n + ".xpm", 24, 24));
  for (const char* n : SymbolNames) p.minis.push_back(Load(dir, std::string("pay-") + n + ".xpm", 9, 9));
  for (const char* n : FaceNames) p.faces.push_back(Load(dir, std::string("face-") + n + ".xpm", 24, 24));
  for (const char* n : CardNames) p.cards.push_back(Load(dir, std::string("card-") + n + ".xpm", 13, 15));
  p.icon = Load(dir, "icon.xpm", 32, 32);
  return p;
}

}  // namespace artgen
