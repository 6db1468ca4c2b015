// The games' message line and its timed hold.
#include "shell/message_line.h"

#include <string>

#include "core/invariant.h"
#include "screen/text_layer.h"
#include "shell/width_toggle.h"

namespace shell {

void ShowMessage(Program& program, std::string_view text) {
  // The new text is printed straight over the old one, so a shorter text would leave the old one's
  // tail showing; the width is counted in cells, not bytes.
  QUIB_INVARIANT(screen::CellCount(text) == art::MessageWidth, "a message as wide as the message line");
  program.screen.Locate(art::MessageColumn, art::MessageRow);
  program.screen.PrintText(text);
}

void ShowMessage(Program& program, const Text& text) { ShowMessage(program, program.In(text)); }

namespace {
std::string_view Trimmed(std::string_view text) {
  // Blanks at either end, half- or full-width, as the reader reads a row.
  for (;;) {
    if (text.starts_with(' ')) {
      text.remove_prefix(1);
    } else if (text.starts_with("\u3000")) {
      // U+3000 takes three bytes in UTF-8, so this drops exactly one full-width blank.
      text.remove_prefix(3);
    } else if (text.ends_with(' ')) {
      text.remove_suffix(1);
    } else if (text.ends_with("\u3000")) {
      text.remove_suffix(3);
    } else {
      return text;
    }
  }
}
}  // namespace

void ReadMessageAs(Program& program, std::string_view standIn) { program.screen.ReadRowAs(art::MessageRow, standIn); }

void ReadMessageAsEither(Program& program, const Text& one, const Text& other) {
  // The joined string is a temporary that ends with this statement, so its view must not be kept
  // past the call.
  ReadMessageAs(program, std::string(Trimmed(program.In(one))) + ' ' + std::string(Trimmed(program.In(other))));
}

void ReadMessageAsShown(Program& program) { program.screen.ReadRowAsShown(art::MessageRow); }

void HoldMessage(Program& program, int n) {
  screen::Services& screen = program.screen;
  for (;;) {
    screen.Pause(1);
    n = n - 1;
    // Tested after the pause, so n of 0 or less still holds for one hundredth; n = 3 pauses three
    // times and checks the right button twice.
    if (n < 1) {
      ShowMessage(program, "                ");
      screen.Pause(5);
      return;
    }
    // A toggle here lengthens the hold: it pauses 5 and waits for the release while n stands
    // still.
    CheckRightButton(program);
  }
}

}  // namespace shell
