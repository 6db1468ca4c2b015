// Saving a frame as a PNG file, for snapshots of the headless window.
#pragma once

#include <string>

#include "screen/compositor.h"

namespace platform::headless {

// False when the file cannot be written.
bool WritePng(const screen::Frame& frame, const std::string& path);

}  // namespace platform::headless
