// The descriptor of reversi: all that the menu and the top know of it.
#pragma once

#include "shell/game.h"

namespace reversi {

extern const shell::Game Descriptor;

}  // namespace reversi
