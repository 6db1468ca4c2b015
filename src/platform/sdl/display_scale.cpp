// The window's scale from the user's setting, the desktop's, or the monitor's density.
#include "platform/sdl/display_scale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform::sdl {

namespace {

// Below this density the monitor alone does not make a 168-pixel window too small to use.
constexpr float DenseDpi = 168;

bool Set(const char* text) { return text != nullptr && *text != '\0'; }

// A whole number from 1 to LargestScale, or 0.
int WholeScale(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= LargestScale ? value : 0;
}

int ScaleOfDpi(double dpi) {
  const long scale = std::lround(dpi / 96);
  return scale < 1 ? 1 : scale > LargestScale ? LargestScale : static_cast<int>(scale);
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string XResource(std::string_view resources, std::string_view name) {
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == name) {
      return std::string(Trim(line.substr(colon + 1)));
    }
  }
  return "";
}

ScaleChoice ChooseScale(const char* quibScale, const char* gdkScale, std::string_view xResources, float monitorDpi) {
  // A QUIB_SCALE that cannot be used is said, and the desktop decides as if it were not set.
  std::string warning;
  if (Set(quibScale)) {
    if (const int scale = WholeScale(quibScale)) {
      return {scale, ""};
    }
    warning = std::string("QUIB_SCALE must be a whole number from 1 to 8, not \"") + quibScale +
              "\"; using the desktop's scale";
  }
  if (Set(gdkScale)) {
    int value = 0;
    const std::string_view text(gdkScale);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= 1) {
      return {value > LargestScale ? LargestScale : value, warning};
    }
  }
  const std::string xftDpi = XResource(xResources, "Xft.dpi");
  if (!xftDpi.empty()) {
    char* end = nullptr;
    const double dpi = std::strtod(xftDpi.c_str(), &end);
    if (end != xftDpi.c_str() && *end == '\0' && dpi > 0) {
      return {ScaleOfDpi(dpi), warning};
    }
  }
  return {monitorDpi >= DenseDpi ? ScaleOfDpi(monitorDpi) : 1, warning};
}

}  // namespace platform::sdl
