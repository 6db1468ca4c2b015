// The games' message line under the reversi board and the pairs table, and its timed hold.
#pragma once

#include <string_view>

#include "art/regions.h"
#include "screen/text_layer.h"
#include "shell/program.h"

namespace shell {

static_assert(art::MessageLine.x == art::MessageColumn * screen::CellWidth &&
                  art::MessageLine.y == art::MessageRow * screen::CellHeight &&
                  art::MessageLine.w == art::MessageWidth * screen::CellWidth,
              "the message line's cells lie over its box");

// Writes the text on the message line in the current text colour.
void ShowMessage(Program& program, std::string_view text);
// The same, in the language the program was started in.
void ShowMessage(Program& program, const Text& text);

// The line is about to change faster than anyone could hear it, until ReadMessageAsShown: a
// screen reader hears `standIn` once (nothing, when it is empty) and then the text shown at that
// call. The picture and the trace know nothing of it.
void ReadMessageAs(Program& program, std::string_view standIn);
// The same for two texts that take turns: the reader hears the two once, as one prompt.
void ReadMessageAsEither(Program& program, const Text& one, const Text& other);
void ReadMessageAsShown(Program& program);

// Keeps the message line as it is for n hundredths, the width toggle alive, then blanks it:
// n + 5 hundredths in all for n of 1 or more.
void HoldMessage(Program& program, int n);

}  // namespace shell
