// The width toggle: a right press anywhere widens or narrows the window, on every screen.
#pragma once

#include "shell/program.h"

namespace shell {

void ToggleWindowWidth(Program& program);
// What every polling loop does first: a held right button toggles the width.
void CheckRightButton(Program& program);

}  // namespace shell
