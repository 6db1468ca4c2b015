// The descriptor of the slot machine: all that the menu and the top know of it.
#pragma once

#include "shell/game.h"

namespace slots {

extern const shell::Game Descriptor;

}  // namespace slots
