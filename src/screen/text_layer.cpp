// Text cells and code page 932 widths.
#include "screen/text_layer.h"

#include <iconv.h>

#include <unordered_map>

namespace screen {

namespace {

// Decodes one UTF-8 sequence; malformed bytes come out as U+FFFD one at a time.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t ch = length == 1 ? b0 : b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    ch = (ch << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return ch;
}

// Asks iconv how many bytes the character takes in code page 932.
int Cp932Bytes(char32_t ch) {
  static iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return ch < 0x80 || (ch >= 0xFF61 && ch <= 0xFF9F) ? 1 : 2;
  }
  std::string in = EncodeUtf8(ch);
  char out[8];
  char* inPtr = in.data();
  char* outPtr = out;
  std::size_t inLeft = in.size();
  std::size_t outLeft = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    return ch < 0x80 ? 1 : 2;  // not in the code page: shown as a full-width substitute
  }
  return static_cast<int>(outPtr - out);
}

}  // namespace

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

int CellWidthOf(char32_t ch) {
  if (ch < 0x80) {
    return 1;
  }
  static std::unordered_map<char32_t, int> widths;
  auto [it, inserted] = widths.try_emplace(ch, 0);
  if (inserted) {
    it->second = Cp932Bytes(ch);
  }
  return it->second;
}

std::vector<CellChar> SplitCells(std::string_view utf8) {
  std::vector<CellChar> chars;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t ch = DecodeUtf8(utf8, i);
    chars.push_back({ch, CellWidthOf(ch)});
  }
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
