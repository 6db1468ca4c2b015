// The one escape and unescape pair of the trace and the script.
#include "core/quoted.h"

#include <algorithm>

namespace quib {

// Bytes other than the five escaped here pass through unchanged. A new escape needs its case in
// Unquote too, which refuses those it does not know. For example, a"b (three characters) becomes
// "a\"b" (six).
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
      case '\\':
        out += '\\';
        out += c;
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out + '"';
}

// `end` is written only on success; after a failure it keeps the caller's old value.
std::optional<std::string> Unquote(std::string_view line, std::size_t at, std::size_t& end) {
  at = line.find_first_not_of(" \t", at);
  if (at == std::string_view::npos || line[at] != '"') return std::nullopt;
  std::string text;
  for (++at; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      end = at + 1;
      return text;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    // Steps onto the escaped character, so that an escaped quote is not taken for the closing one;
    // a backslash ending the line has nothing to escape.
    if (++at == line.size()) return std::nullopt;
    switch (line[at]) {
      case '"':
      case '\\':
        text += line[at];
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

namespace {

// The length of the well-formed UTF-8 sequence that starts the text (RFC 3629: no overlong form,
// no surrogate, nothing past U+10FFFF), or 0.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void AppendByte(std::string& out, unsigned char c) {
  constexpr char Digits[] = "0123456789abcdef";
  out += "\\x";
  out += Digits[c >> 4];
  out += Digits[c & 0xF];
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    const auto lead = static_cast<unsigned char>(text[0]);
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F; the line and paragraph separators,
    // U+2028 and U+2029 (E2 80 A8 and A9), break a terminal's line as a newline would.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const bool control = length == 0 || lead < 0x20 || lead == 0x7F || (length == 2 && lead == 0xC2 && at(1) < 0xA0) ||
                         (length == 3 && lead == 0xE2 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9));
    if (!control) {
      out += text.substr(0, length);
    } else if (lead == 0x1B) {
      out += "\\e";
    } else {
      for (std::size_t i = 0; i < std::max<std::size_t>(length, 1); ++i) AppendByte(out, static_cast<unsigned char>(text[i]));
    }
    text.remove_prefix(std::max<std::size_t>(length, 1));
  }
  return out;
}

}  // namespace quib
