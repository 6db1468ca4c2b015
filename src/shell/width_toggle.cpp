// The width toggle.
#include "shell/width_toggle.h"

#include "art/regions.h"

namespace shell {

void ToggleWindowWidth(Program& program) {
  screen::Services& screen = program.screen;
  program.wideWindow = !program.wideWindow;
  screen.SetWindowSize(program.wideWindow ? art::WideOuterWidth : art::NarrowOuterWidth, art::OuterHeight);
  screen.Pause(5);
  // Whatever called us stands still until the right button is up.
  screen.WaitForRelease(1);
}

void CheckRightButton(Program& program) {
  if (program.screen.ButtonDown(1)) {
    ToggleWindowWidth(program);
  }
}

}  // namespace shell
