// The one escape and unescape pair of the trace and the script.
#include "core/quoted.h"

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

}  // namespace quib
