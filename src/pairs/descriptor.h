// The descriptor of the pairs game: all that the menu and the top know of it.
#pragma once

#include "shell/game.h"

namespace pairs {

extern const shell::Game Descriptor;

}  // namespace pairs
