// The calculator screen: the keypad's pointer and key maps, the pressed caps and the game key.
#pragma once

#include "shell/program.h"

namespace calculator {

// The pressed cap of a key code in the sprite bitmap.
int CapNumber(char key);

shell::Entry ShowCalculator(shell::Program& program);

}  // namespace calculator
