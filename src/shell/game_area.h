// The game area's entry and exit transitions: boxes from its centre out to its edge, and back.
#pragma once

#include "art/regions.h"
#include "shell/program.h"

namespace shell {

void BlackoutGameArea(Program& program);
void WhiteoutGameArea(Program& program);
// How every game begins: the game area blacked out, a moment, then the game's panel over it.
void EnterGameArea(Program& program, const art::Rect& panel);

}  // namespace shell
