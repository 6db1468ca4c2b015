// The games on the menu, from the top title down: the one list that names them.
#pragma once

#include "shell/game.h"

namespace top {

const shell::GameList& Games();

}  // namespace top
