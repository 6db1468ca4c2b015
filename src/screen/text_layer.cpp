// Text cells, as wide as the glyphs built into the program.
#include "screen/text_layer.h"

#include "screen/fonts.h"

namespace screen {

int CellWidthOf(char32_t ch) {
  if (ch < 0x80) return 1;
  const auto& cells = BuiltInGlyphs().cells;
  const auto it = cells.find(ch);
  if (it != cells.end()) return it->second.width / CellWidth;
  // Not among the glyphs: a half-width kana takes one cell, as in the code page, anything else two.
  return ch >= 0xFF61 && ch <= 0xFF9F ? 1 : 2;
}

std::vector<CellChar> SplitCells(std::string_view utf8) {
  std::vector<CellChar> chars;
  for (const char32_t ch : DecodeUtf8(utf8)) chars.push_back({ch, CellWidthOf(ch)});
  return chars;
}

int CellCount(std::string_view utf8) {
  int cells = 0;
  for (const CellChar& c : SplitCells(utf8)) {
    cells += c.width;
  }
  return cells;
}

int TextLayer::Write(int column, int row, std::string_view utf8, int colour) {
  int at = column;
  // A double-byte character whose second half is overwritten is gone as a whole.
  if (at > 0 && at < TextColumns && cells_[row * TextColumns + at - 1].width == 2) {
    cells_[row * TextColumns + at - 1] = Cell{};
  }
  for (const CellChar& c : SplitCells(utf8)) {
    for (int k = 0; k < c.width; ++k) {
      if (at + k < TextColumns) {
        cells_[row * TextColumns + at + k] =
            k == 0 ? Cell{.ch = c.ch, .colour = static_cast<std::uint8_t>(colour), .width = static_cast<std::uint8_t>(c.width)}
                   : Cell{};
      }
    }
    at += c.width;
  }
  return at - column;
}

void TextLayer::Clear() { cells_.fill(Cell{}); }

}  // namespace screen
