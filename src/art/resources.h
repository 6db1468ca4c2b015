// The files built into the program: the three bitmaps, the icon and the glyph table, by file name.
#pragma once

#include <span>
#include <string_view>

namespace art {

// Empty when no resource has that name.
std::span<const unsigned char> Resource(std::string_view fileName);

}  // namespace art
