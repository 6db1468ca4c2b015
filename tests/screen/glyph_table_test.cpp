// The glyph table built into the program against SDL_ttf's live rendering, its format, and the
// display composed from it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "art/resources.h"
#include "calculator/engine.h"
#include "screen/fonts.h"
#include "glyphs/glyph_renderer.h"
#include "screen/glyph_table.h"
#include "screen/services.h"
#include "screen/text_layer.h"

namespace {

using screen::DisplayImage;

// Pads to at least four digits, so 'x' gives U+0078, while a code point above U+FFFF prints with
// as many digits as it needs.
std::string Hex(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

// Where two display images first differ, for the message; empty when equal.
std::string FirstDifference(const DisplayImage& actual, const DisplayImage& expected) {
  // The pixels lie row by row, so index i is column i % w of row i / w, and the difference
  // reported is the topmost one, leftmost in its row.
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      return "at (" + std::to_string(i % art::DisplayBox.w) + "," + std::to_string(i / art::DisplayBox.w) + "): " +
             std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]);
    }
  }
  return "";
}

// GoogleTest builds a new fixture object for each test, so fonts_ is made anew, while the static
// renderer_ is shared by the suite: created before its first test and deleted after its last.
class LiveRendering : public testing::Test {
 protected:
  static void SetUpTestSuite() { renderer_ = new screen::GlyphRenderer; }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
  }

  // Renders one text both ways. The comparison goes through FirstDifference, whose empty result
  // means equal, so a failure names one pixel instead of dumping both images.
  void ExpectDisplay(const std::string& text) {
    DisplayImage live{}, built{};
    renderer_->RenderDisplay(text, live);
    fonts_.RenderDisplay(text, built);
    EXPECT_EQ(FirstDifference(built, live), "") << "the display showing \"" << text << "\"";
  }

  static screen::GlyphRenderer* renderer_;
  const screen::Fonts fonts_;
};
screen::GlyphRenderer* LiveRendering::renderer_ = nullptr;

TEST_F(LiveRendering, EveryCellGlyphOfTheTableIsTheFontsOwn) {
  const screen::GlyphTable table = screen::ReadGlyphTable(art::Resource("glyphs.bin"));
  // Without a lower bound the loop below would pass on an empty table, having compared nothing.
  ASSERT_GT(table.cells.size(), 400U);
  for (const auto& [ch, mask] : table.cells) {
    EXPECT_TRUE(mask == renderer_->CellGlyph(ch)) << Hex(ch);
  }
}

TEST_F(LiveRendering, NumbersOfEveryMagnitudeShowAsSdlTtfRendersThemWhole) {
  std::mt19937 random(1812);
  int shown = 0;
  // Floats from their bits: every sign, exponent and mantissa the engine can write.
  for (int i = 0; i < 3000; ++i) {
    // The generator's result type may be wider than 32 bits, and bit_cast accepts only types of
    // equal size, hence the cast first.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // An exponent of all ones is an infinity or a NaN: one bit pattern in 256, or about 12 of the
    // 3000. That is why the count at the end can demand more than 2900.
    if (!std::isfinite(value)) continue;
    ExpectDisplay(calculator::NumberToText(value));
    ++shown;
  }
  for (const float value : {0.0F, 1.0F, -1.0F, 0.5F, 1e-7F, 999999.0F, 1e6F, -1234567.0F, 3.4e38F, 1.2e-38F}) {
    ExpectDisplay(calculator::NumberToText(value));
  }
  EXPECT_GT(shown, 2900);
}

TEST_F(LiveRendering, EntriesAsTypedShowAsSdlTtfRendersThemWhole) {
  std::mt19937 random(77);
  const std::string keys = "0123456789.-";
  for (int i = 0; i < 2000; ++i) {
    // Lengths run from 1 to 30 and the characters come in any order, so entries with several
    // points or a minus in the middle are compared too.
    std::string entry(1 + random() % 30, '0');
    for (char& c : entry) c = keys[random() % keys.size()];
    ExpectDisplay(entry);
  }
  for (const std::string& text : std::vector<std::string>{"0", " 0", "ERR", "", "-", "-.", std::string(1000, '8'), std::string(999, '1') + ".",
                                 "1.23E+38", "-4.5E-07"}) {
    ExpectDisplay(text);
  }
}

TEST(GlyphTable, EveryTextLiteralOfTheProgramHasItsGlyphsAsWrittenAndFullWidth) {
  const screen::Fonts fonts;
  int literals = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(QUIB_SOURCE_DIR "/src")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each run of characters between two quotes on one line, escapes kept: a superset of the literals.
    for (std::size_t open = source.find('"'); open != std::string::npos; open = source.find('"', open + 1)) {
      std::size_t close = open + 1;
      while (close < source.size() && source[close] != '"' && source[close] != '\n') {
        // A backslash takes the next character with it, so an escaped quote does not end the run.
        // This step can leave close one past the end of the source, which the >= below allows for.
        close += source[close] == '\\' ? 2 : 1;
      }
      if (close >= source.size() || source[close] != '"') continue;
      const std::string literal = source.substr(open + 1, close - open - 1);
      ++literals;
      for (const std::string& text : {literal, screen::ToFullWidth(literal)}) {
        for (const screen::CellChar& c : screen::SplitCells(text)) {
          EXPECT_TRUE(fonts.HasGlyph(c.ch)) << Hex(c.ch) << " of \"" << text << "\" in " << entry.path();
        }
      }
      // Resume behind the closing quote; otherwise it would count as an opening one and the code
      // between two literals would be read as text.
      open = close;
    }
  }
  EXPECT_GT(literals, 200);
}

// A small table by hand: two cell glyphs, and display glyphs that overlap and kern.
screen::GlyphTable Fixture() {
  screen::GlyphTable table;
  screen::GlyphMask narrow{8, std::vector<std::uint8_t>(8 * screen::CellHeight, 0)};
  narrow.on[0] = narrow.on[7] = narrow.on[8 * 17 + 3] = 1;
  screen::GlyphMask wide{16, std::vector<std::uint8_t>(16 * screen::CellHeight, 1)};
  wide.on[16 * 5 + 9] = 0;
  table.cells[U'x'] = narrow;
  table.cells[U'字'] = wide;
  table.displayHeight = 2;
  // Two rows of three: 0, 10, 200 above 1, 2, 3. The glyph b is two rows of two, and the kerning
  // of -1 puts its first column on a's last.
  table.display[U'a'] = {3, {0, 10, 200, 1, 2, 3}};
  table.display[U'b'] = {2, {0x0F, 0xF0, 4, 5}};
  table.kerning[{U'a', U'b'}] = -1;
  return table;
}

TEST(GlyphTable, WrittenAndReadBackIsTheSame) {
  const screen::GlyphTable table = Fixture();
  const screen::GlyphTable back = screen::ReadGlyphTable(screen::WriteGlyphTable(table));
  EXPECT_EQ(back.cells, table.cells);
  EXPECT_EQ(back.displayHeight, table.displayHeight);
  EXPECT_EQ(back.display, table.display);
  EXPECT_EQ(back.kerning, table.kerning);
}

TEST(GlyphTable, AMalformedTableIsRefused) {
  const std::vector<unsigned char> good = screen::WriteGlyphTable(Fixture());
  struct Case {
    std::string name;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases{{"empty", {}}, {"one byte more", good}, {"another format", good}, {"a cell 12 wide", good}};
  cases[1].bytes.push_back(0);
  cases[2].bytes[3] = 2;
  cases[3].bytes[11] = 12;  // the first glyph's width, after the 7 bytes of the header and its character
  // Cuts at 1, 8, 15 and so on stay below the full size, so each is a true prefix; length 0 is the
  // case named empty.
  for (std::size_t cut = 1; cut < good.size(); cut += 7) {
    cases.push_back({"cut at " + std::to_string(cut), std::vector<unsigned char>(good.begin(), good.begin() + cut)});
  }
  for (const Case& c : cases) {
    EXPECT_THROW(screen::ReadGlyphTable(c.bytes), screen::MalformedGlyphTable) << c.name;
  }
}

TEST(GlyphTable, TheDisplayRightAlignsKernsAndOrsOverlappingGlyphs) {
  const screen::GlyphTable table = Fixture();
  DisplayImage image{};
  table.RenderDisplay("ab", image);
  // a is 3 wide, then b one pixel closer: 4 pixels, ending 2 pixels from the right edge.
  constexpr int w = art::DisplayBox.w, top = (art::DisplayBox.h - 2) / 2;
  const int left = w - screen::DisplayRightMargin - 4;
  const auto at = [&](int x, int y) { return image[static_cast<std::size_t>(top + y) * w + left + x]; };
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(1, 0), 10);
  // Tells OR from other ways to combine: 200 | 15 is 207, where a sum would give 215 and a maximum
  // 200.
  EXPECT_EQ(at(2, 0), 200 | 0x0F);
  EXPECT_EQ(at(3, 0), 0xF0);
  EXPECT_EQ(at(2, 1), 3 | 4);
  EXPECT_EQ(at(3, 1), 5);
  EXPECT_EQ(image[static_cast<std::size_t>(top) * w + w - 1], 0) << "the margin stays white";
  // Characters without a glyph take no room; nothing at all is white.
  DisplayImage unknown{}, known{};
  table.RenderDisplay("?a?", unknown);
  table.RenderDisplay("a", known);
  EXPECT_EQ(unknown, known);
  // The image still holds the text ab, so this also checks that rendering clears what was there
  // before.
  table.RenderDisplay("", image);
  EXPECT_EQ(image, DisplayImage{});
}

// The two texts differ only in how many b's fall off the left; the right end is fixed by the
// margin, so the pixels must agree.
TEST(GlyphTable, ALongTextShowsItsRightEnd) {
  const screen::GlyphTable table = Fixture();
  DisplayImage longText{}, end{};
  table.RenderDisplay(std::string(500, 'b') + "a", longText);
  table.RenderDisplay(std::string(100, 'b') + "a", end);
  EXPECT_EQ(longText, end);
}

TEST(Fonts, ACharacterOutsideTheTableIsBlankOverItsCells) {
  const screen::Fonts fonts(screen::WriteGlyphTable(Fixture()));
  EXPECT_TRUE(fonts.HasGlyph(U'x'));
  EXPECT_EQ(fonts.Glyph(U'x'), Fixture().cells[U'x']);
  // A missing character still gets a mask as wide as its cells, 8 for a Latin letter and 16 for a
  // kanji, with every pixel off.
  for (const auto& [ch, width] : {std::pair{U'q', 8}, std::pair{U'漢', 16}}) {
    EXPECT_FALSE(fonts.HasGlyph(ch));
    EXPECT_EQ(fonts.Glyph(ch).width, width) << Hex(ch);
    EXPECT_EQ(fonts.Glyph(ch).on, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * screen::CellHeight, 0));
  }
}

}  // namespace
