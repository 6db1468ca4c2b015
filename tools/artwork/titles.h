#pragma once

#include "image.h"

namespace artgen {

// The three title buttons and the label of the game menu, in window
// coordinates, on a transparent layer of the menu picture's size.
Image MenuTitles();

}  // namespace artgen
