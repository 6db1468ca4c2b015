// The program time as the trace and the scripts write it, and read back.
#include "driver/scripted_input.h"

#include <charconv>
#include <cstdio>

namespace driver {

// Hands script events that have come due to the program in order, serving snapshots and sync marks
// between the inputs, and formats program times.
std::string FormatTime(std::int64_t microseconds) {
  // Digits below a hundredth of a millisecond are cut, not rounded: 12345 becomes 1234 and prints
  // as 12.34.
  const std::int64_t hundredths = microseconds / 10;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return text;
}

std::optional<std::int64_t> ParseMilliseconds(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  long long milliseconds = 0;
  const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), milliseconds);
  // from_chars takes a minus sign, which no time has ("-0" included), and no plus sign.
  if (error != std::errc() || end != whole.data() + whole.size() || whole[0] == '-' ||
      milliseconds > LatestTime / 1000) {
    return std::nullopt;
  }
  std::int64_t micros = milliseconds * 1000;
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    if (fraction.empty() || fraction.size() > 2 || fraction.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
    micros += (fraction[0] - '0') * 100 + (fraction.size() == 2 ? (fraction[1] - '0') * 10 : 0);
  }
  return micros;
}

}  // namespace driver
