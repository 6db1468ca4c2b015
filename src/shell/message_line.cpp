// The games' message line and its timed hold.
#include "shell/message_line.h"

#include "core/invariant.h"
#include "screen/text_layer.h"
#include "shell/width_toggle.h"

namespace shell {

void ShowMessage(Program& program, std::string_view text) {
  QUIB_INVARIANT(screen::CellCount(text) == MessageWidth, "a message as wide as the message line");
  program.screen.Locate(MessageColumn, MessageRow);
  program.screen.PrintText(text);
}

void ShowMessage(Program& program, const Text& text) { ShowMessage(program, program.In(text)); }

void HoldMessage(Program& program, int n) {
  screen::Services& screen = program.screen;
  for (;;) {
    screen.Pause(1);
    n = n - 1;
    if (n < 1) {
      ShowMessage(program, "                ");
      screen.Pause(5);
      return;
    }
    CheckRightButton(program);
  }
}

}  // namespace shell
