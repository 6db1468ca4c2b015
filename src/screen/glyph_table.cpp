// The glyph table's file format and the display box composed from its glyphs.
#include "screen/glyph_table.h"

#include <algorithm>
#include <string>

#include "screen/text_layer.h"
#include "screen/utf8.h"

namespace screen {

namespace {

// "QGT" and the format's version; then, little-endian:
//   u16 cell glyph count, u8 cell height; per glyph: u32 character, u8 width, then its rows of
//     on/off bits, the leftmost pixel in the top bit, each row padded to whole bytes;
//   u16 display glyph count, u8 display height; per glyph: u32 character, u8 width, then
//     width * height darkness bytes, row by row;
//   u16 kerning pair count; per pair: u32 first, u32 second, i8 pixels.
constexpr unsigned char Magic[] = {'Q', 'G', 'T', 1};

// Collects the table's bytes in order, multi-byte numbers lowest byte first: U16(300) appends 44,
// then 1.
class Writer {
 public:
  void Byte(unsigned value) { bytes.push_back(static_cast<unsigned char>(value)); }
  void U16(unsigned value) {
    Byte(value & 0xFF);
    Byte(value >> 8);
  }
  void U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) Byte((value >> shift) & 0xFF);
  }
  std::vector<unsigned char> bytes;
};

class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  unsigned Byte() {
    // U16 and U32 read through here as well, so this one check covers a table that ends in the
    // middle of a number.
    if (at_ >= bytes_.size()) throw MalformedGlyphTable("the glyph table is cut short");
    return bytes_[at_++];
  }
  unsigned U16() {
    // The low byte is read in a statement of its own because the operands of | have no fixed order
    // of evaluation.
    const unsigned low = Byte();
    return low | Byte() << 8;
  }
  std::uint32_t U32() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(Byte()) << shift;
    return value;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

// An unordered_map has no dependable order; going through sorted keys makes equal tables give
// equal bytes.
template <typename Map>
std::vector<char32_t> SortedKeys(const Map& map) {
  std::vector<char32_t> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace

std::vector<unsigned char> WriteGlyphTable(const GlyphTable& table) {
  Writer out;
  for (const unsigned char b : Magic) out.Byte(b);
  out.U16(static_cast<unsigned>(table.cells.size()));
  out.Byte(CellHeight);
  for (const char32_t ch : SortedKeys(table.cells)) {
    const GlyphMask& mask = table.cells.at(ch);
    out.U32(ch);
    out.Byte(static_cast<unsigned>(mask.width));
    for (int y = 0; y < CellHeight; ++y) {
      for (int x0 = 0; x0 < mask.width; x0 += 8) {
        unsigned bits = 0;
        for (int x = x0; x < x0 + 8; ++x) {
          // Positions past the glyph's width count as off, which pads a row to whole bytes without
          // reading beyond it.
          const bool on = x < mask.width && mask.on[static_cast<std::size_t>(y) * mask.width + x] != 0;
          // The leftmost pixel is shifted up seven times and ends in the top bit: a row of eight
          // with only that pixel on gives 128.
          bits = bits << 1 | (on ? 1 : 0);
        }
        out.Byte(bits);
      }
    }
  }
  out.U16(static_cast<unsigned>(table.display.size()));
  out.Byte(static_cast<unsigned>(table.displayHeight));
  for (const char32_t ch : SortedKeys(table.display)) {
    const DisplayGlyph& glyph = table.display.at(ch);
    out.U32(ch);
    out.Byte(static_cast<unsigned>(glyph.width));
    // No length is stored: the reader takes width * displayHeight bytes, so darkness must hold
    // exactly that many or all that follows is misread.
    for (const std::uint8_t d : glyph.darkness) out.Byte(d);
  }
  out.U16(static_cast<unsigned>(table.kerning.size()));
  // kerning is a std::map and already in order of its pairs, so it needs no sorted keys.
  for (const auto& [pair, pixels] : table.kerning) {
    out.U32(pair.first);
    out.U32(pair.second);
    // A negative step is kept as its low eight bits: -2 is written as 254, and the reader's cast
    // to int8_t gives -2 again.
    out.Byte(static_cast<unsigned>(pixels) & 0xFF);
  }
  return out.bytes;
}

GlyphTable ReadGlyphTable(std::span<const unsigned char> bytes) {
  Reader in(bytes);
  // The version is the last of these bytes, so a table of another version is refused here, before
  // its contents are interpreted.
  for (const unsigned char b : Magic) {
    if (in.Byte() != b) throw MalformedGlyphTable("not a glyph table of this version");
  }
  GlyphTable table;
  const unsigned cellCount = in.U16();
  if (in.Byte() != CellHeight) throw MalformedGlyphTable("the glyph table's cells are not 18 pixels high");
  for (unsigned i = 0; i < cellCount; ++i) {
    const char32_t ch = in.U32();
    GlyphMask mask;
    mask.width = static_cast<int>(in.Byte());
    // Both widths are whole bytes, 8 or 16 pixels, which lets the unpacking below set eight pixels
    // for each byte without checking for the end of the row.
    if (mask.width != CellWidth && mask.width != 2 * CellWidth) {
      throw MalformedGlyphTable("a cell glyph of width " + std::to_string(mask.width));
    }
    mask.on.assign(static_cast<std::size_t>(mask.width) * CellHeight, 0);
    for (int y = 0; y < CellHeight; ++y) {
      for (int x0 = 0; x0 < mask.width; x0 += 8) {
        const unsigned bits = in.Byte();
        for (int x = x0; x < x0 + 8; ++x) {
          // Undoes the writer's packing: for x == x0 the shift is 7 and takes the top bit, for the
          // eighth pixel it is 0.
          mask.on[static_cast<std::size_t>(y) * mask.width + x] = (bits >> (7 - (x - x0))) & 1;
        }
      }
    }
    // Should a character occur twice, the later glyph replaces the earlier one.
    table.cells[ch] = std::move(mask);
  }
  const unsigned displayCount = in.U16();
  table.displayHeight = static_cast<int>(in.Byte());
  // RenderDisplay centres the glyphs by halving the height left over; a higher glyph would make
  // that negative and put rows outside the image.
  if (table.displayHeight > art::DisplayBox.h) throw MalformedGlyphTable("display glyphs higher than the box");
  for (unsigned i = 0; i < displayCount; ++i) {
    const char32_t ch = in.U32();
    DisplayGlyph glyph;
    glyph.width = static_cast<int>(in.Byte());
    glyph.darkness.resize(static_cast<std::size_t>(glyph.width) * table.displayHeight);
    for (std::uint8_t& d : glyph.darkness) d = static_cast<std::uint8_t>(in.Byte());
    table.display[ch] = std::move(glyph);
  }
  const unsigned pairCount = in.U16();
  for (unsigned i = 0; i < pairCount; ++i) {
    const char32_t first = in.U32();
    const char32_t second = in.U32();
    table.kerning[{first, second}] = static_cast<std::int8_t>(in.Byte());
  }
  // The counts must account for the whole input; left-over bytes mean that they and the data
  // disagree.
  if (!in.AtEnd()) throw MalformedGlyphTable("the glyph table runs on past its end");
  return table;
}

void GlyphTable::RenderDisplay(std::string_view utf8, DisplayImage& out) const {
  // The glyphs are or-ed into the image, so what an earlier text left must go first; an empty text
  // then leaves the box white.
  out.fill(0);
  constexpr int boxWidth = art::DisplayBox.w;
  const std::u32string chars = DecodeUtf8(utf8);
  const auto glyphOf = [&](std::size_t i) -> const DisplayGlyph* {
    const auto it = display.find(chars[i]);
    return it == display.end() ? nullptr : &it->second;
  };
  const auto kerningOf = [&](std::size_t i) {
    // The last character has no successor and so no kerning; the test also keeps chars[i + 1]
    // within the string.
    if (kerning.empty() || i + 1 >= chars.size()) return 0;
    const auto it = kerning.find({chars[i], chars[i + 1]});
    return it == kerning.end() ? 0 : it->second;
  };
  // Only the right end can show, so a long entry is cut to what fills the box.
  std::size_t first = chars.size();
  int width = 0;
  // Walks back from the end until the glyphs fill the box and the overrun. The sum leaves out
  // kerning and the right margin, which the overrun has to absorb. Characters without a glyph add
  // nothing, so the walk goes on past them.
  while (first > 0 && width < boxWidth + DisplayOverrun) {
    --first;
    if (const DisplayGlyph* glyph = glyphOf(first)) width += glyph->width;
  }
  // The steps between the glyphs kept, then the text's right end at the margin.
  std::vector<int> pens(chars.size() - first + 1, 0);
  // pens has one entry more than the characters kept: each entry is where a glyph starts, the last
  // is the whole width. Widths 10 and 12 with a kerning of -1 between them give 0, 9 and 21, so
  // the text starts 23 pixels left of the box's right edge.
  for (std::size_t i = first; i < chars.size(); ++i) {
    const DisplayGlyph* glyph = glyphOf(i);
    pens[i - first + 1] = pens[i - first] + (glyph != nullptr ? glyph->width : 0) + kerningOf(i);
  }
  const int left = boxWidth - DisplayRightMargin - pens.back();
  const int top = (art::DisplayBox.h - displayHeight) / 2;
  for (std::size_t i = first; i < chars.size(); ++i) {
    const DisplayGlyph* glyph = glyphOf(i);
    if (glyph == nullptr) continue;
    const int x0 = left + pens[i - first];
    for (int y = 0; y < displayHeight; ++y) {
      // Columns outside the box are skipped at both sides: a glyph at x0 = -5 starts with its
      // column 5.
      for (int x = std::max(0, -x0); x < glyph->width && x0 + x < boxWidth; ++x) {
        // Kerning can make neighbours overlap. Plain assignment would let the white pixels of the
        // later glyph wipe out the earlier one's strokes.
        out[static_cast<std::size_t>(top + y) * boxWidth + x0 + x] |=
            glyph->darkness[static_cast<std::size_t>(y) * glyph->width + x];
      }
    }
  }
}

}  // namespace screen
