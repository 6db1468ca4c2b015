// Reading the pictorial pieces, kept as XPM text files so that they can be
// edited in any image editor and reviewed in a diff.
#pragma once

#include <string>

#include "image.h"

namespace artgen {

// Parses an XPM file. Colours must be "None" (transparent, becomes Clear) or
// exactly one of the sixteen palette colours as #RRGGBB; anything else is an
// error, so a stray colour from an editor cannot slip into the bitmaps.
Image LoadXpm(const std::string& path);
Image ParseXpm(const std::string& text, const std::string& name);

}  // namespace artgen
