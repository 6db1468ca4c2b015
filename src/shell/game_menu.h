// The width toggle, the game menu and the game area's entry and exit transitions.
#pragma once

#include "art/regions.h"
#include "shell/program.h"
#include "shell/screen_keys.h"

namespace shell {

void ToggleWindowWidth(Program& program);
// What every polling loop does first: a held right button toggles the width.
void CheckRightButton(Program& program);

Entry OpenGameMenu(Program& program);
Entry ShowGameMenu(Program& program);

void BlackoutGameArea(Program& program);
void WhiteoutGameArea(Program& program);
// How every game begins: the game area blacked out, a moment, then the game's panel over it.
void EnterGameArea(Program& program, const art::Rect& panel);

}  // namespace shell
