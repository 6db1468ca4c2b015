// How many screen pixels a logical pixel of the window takes on this desktop.
#pragma once

#include <string>
#include <string_view>

namespace platform::sdl {

inline constexpr int LargestScale = 8;

struct ScaleChoice {
  int scale = 1;
  std::string warning;  // a line for standard error when a setting had to be ignored; empty if none
};

// The first of these that is set decides: QUIB_SCALE (1 to 8; any other value is a warning, and
// the rest decide as if it were unset), the desktop's GDK_SCALE, the desktop's Xft.dpi among the X resources divided by 96,
// and last the monitor's own density. A null or empty text counts as unset; a monitor density
// of 0 means unknown.
ScaleChoice ChooseScale(const char* quibScale, const char* gdkScale, std::string_view xResources, float monitorDpi);

// The value of one entry of the X resource database text ("Xft.dpi:\t192\n..."); empty if absent.
std::string XResource(std::string_view resources, std::string_view name);

}  // namespace platform::sdl
