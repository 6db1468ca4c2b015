// UTF-8 decoding and encoding.
#include "screen/utf8.h"

namespace screen {

namespace {

// Needs i below s.size(). Moves i past what it read: the whole character, or a single byte when
// that is malformed, so the caller's loop gets on with any input.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  // The lead byte's high bits give the length; a continuation byte (0x80 to 0xBF) fits no pattern
  // and gets 0.
  int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Drops the length bits: for E3 80 80 the mask is 0x7F >> 3 = 0x0F, leaving 3, and two shifts by
  // 6 make U+3000.
  char32_t ch = length == 1 ? b0 : b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Skips the lead byte alone, so that what follows is read afresh: E3 41 42 gives U+FFFD,
      // then A and B.
      ++i;
      return 0xFFFD;
    }
    ch = (ch << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return ch;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string chars;
  for (std::size_t i = 0; i < utf8.size();) chars += DecodeOne(utf8, i);
  return chars;
}

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // U+3000 becomes E3 80 80: the top 4 bits, then two groups of 6.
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

}  // namespace screen
