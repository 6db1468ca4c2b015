// The 80 x 24 text cells over the canvas, each character as wide as its glyph.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/utf8.h"

namespace screen {

inline constexpr int TextColumns = 80;
inline constexpr int TextRows = 24;
inline constexpr int CellWidth = 8;
inline constexpr int CellHeight = 18;

struct Cell {
  char32_t ch = 0;          // 0: empty; the second cell of a double-byte character is also 0
  std::uint8_t colour = 0;  // text colour
  std::uint8_t width = 0;   // 1 or 2 on the character's first cell
};

// Characters of a UTF-8 text, each with its width in cells: its glyph's in the table built into
// the program (which the build measured in code page 932, a cell a byte), so that every front end
// takes the same widths; a character without a glyph takes one cell if it is ASCII or a
// half-width kana, else two.
struct CellChar {
  char32_t ch;
  int width;
};
std::vector<CellChar> SplitCells(std::string_view utf8);
int CellWidthOf(char32_t ch);
int CellCount(std::string_view utf8);

class TextLayer {
 public:
  // Writes the text into cells from (column, row); returns the number of cells it covers.
  // Cells past the right edge are not stored.
  int Write(int column, int row, std::string_view utf8, int colour);
  void Clear();
  const Cell& At(int column, int row) const { return cells_[row * TextColumns + column]; }

 private:
  std::array<Cell, TextColumns * TextRows> cells_{};
};

}  // namespace screen
