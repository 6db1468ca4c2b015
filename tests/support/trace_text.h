// Reading back the times and the texts of quib-replay's trace lines and scripts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace test_support {

// A time as the trace and the scripts write it, milliseconds whole or with one or two decimals
// ("1200", "1200.5", "1200.05"), in microseconds. The text is taken to be well formed.
inline std::int64_t ParseTime(std::string_view text) {
  std::int64_t micros = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != '.'; ++i) micros = micros * 10 + (text[i] - '0');
  micros *= 1000;
  if (i + 1 < text.size()) micros += (text[i + 1] - '0') * 100;
  if (i + 2 < text.size()) micros += (text[i + 2] - '0') * 10;
  return micros;
}

// The quoted text of a trace line (from its first '"' to the last character, which closes it),
// as the program wrote it: \" and \\ are read back as " and \.
inline std::string QuotedText(std::string_view line) {
  std::string text;
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) return text;
  for (std::size_t i = open + 1; i + 1 < line.size(); ++i) {
    if (line[i] == '\\' && i + 2 < line.size()) ++i;
    text += line[i];
  }
  return text;
}

}  // namespace test_support
