// Reading back the texts of quib-replay's trace lines (their times: driver::ParseMilliseconds).
#pragma once

#include <string>
#include <string_view>

namespace test_support {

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
