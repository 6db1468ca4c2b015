// Cell widths come from the glyph table built into the program, which the build measured in the
// Japanese code page: one cell a byte.
#include <gtest/gtest.h>

#include "screen/fonts.h"
#include "screen/text_layer.h"

namespace {

TEST(CellWidths, EveryMessageOfTheGamesCoversSixteenCells) {
  for (const char* text : {"  天才です！！  ", " なかなか鋭い！ ", "   普通ですね   ", "もう少し頑張ろう", "ちょっと鈍いです",
                           "  頭悪いですよ  ", "    外れです    ", "２枚選んで下さい"}) {
    EXPECT_EQ(screen::CellCount(text), 16) << text;
  }
}

TEST(CellWidths, SingleAndDoubleByteCharacters) {
  const struct {
    const char* text;
    int cells;
  } cases[] = {{"A", 1}, {" ", 1}, {"ｱ", 1}, {"ア", 2}, {"　", 2}, {"３", 2}, {"×", 2}, {"", 0}, {"Game over.", 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(screen::CellCount(c.text), c.cells) << c.text;
  }
}

TEST(CellWidths, EveryCharacterIsAsWideAsItsGlyphAndOneWithoutAGlyphByItsKind) {
  const screen::GlyphTable& table = screen::BuiltInGlyphs();
  ASSERT_GT(table.cells.size(), 300u);
  for (const auto& [ch, glyph] : table.cells) {
    ASSERT_EQ(screen::CellWidthOf(ch) * screen::CellWidth, glyph.width) << "U+" << std::hex << static_cast<unsigned>(ch);
  }
  // Outside the table: ASCII and the half-width kana take one cell, anything else two.
  for (const char32_t ch : {U'\x01', U'\x7F', U'\uFF9F', U'\U0001F600', U'\u4E02', U'\u00E9'}) {
    if (table.cells.contains(ch)) continue;
    EXPECT_EQ(screen::CellWidthOf(ch), ch < 0x80 || (ch >= 0xFF61 && ch <= 0xFF9F) ? 1 : 2)
        << "U+" << std::hex << static_cast<unsigned>(ch);
  }
}

TEST(TextLayerTest, OverwritingHalfADoubleByteCharacterRemovesAllOfIt) {
  screen::TextLayer layer;
  layer.Write(10, 3, "外", 0);
  EXPECT_EQ(layer.At(10, 3).width, 2);
  layer.Write(11, 3, "x", 2);
  EXPECT_EQ(layer.At(10, 3).ch, 0U);
  EXPECT_EQ(layer.At(11, 3).ch, U'x');
  EXPECT_EQ(layer.At(11, 3).colour, 2);
}

TEST(TextLayerTest, CellsPastTheLastColumnAreDropped) {
  screen::TextLayer layer;
  EXPECT_EQ(layer.Write(78, 0, "abcd", 0), 4);
  EXPECT_EQ(layer.At(79, 0).ch, U'b');
  EXPECT_EQ(layer.At(0, 1).ch, 0U);
}

}  // namespace
