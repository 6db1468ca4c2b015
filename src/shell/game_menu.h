// The game menu: opened by the calculator's game key, left by a title or the back button.
#pragma once

#include "shell/program.h"
#include "shell/screen_keys.h"

namespace shell {

Entry OpenGameMenu(Program& program);
Entry ShowGameMenu(Program& program);

}  // namespace shell
