// What the slot machine's screen routines share: the panel's pieces, the fields and the spins.
#pragma once

#include <string_view>

#include "art/regions.h"
#include "shell/program.h"
#include "slots/slot_rules.h"

namespace slots {

// The hit boxes of the panel's buttons leave out the button's outermost pixels on every side.
constexpr bool StrictlyInside(const art::Rect& button, int x, int y) {
  return x > button.x && x < button.x + button.w - 1 && y > button.y && y < button.y + button.h - 1;
}

void PlaceReelsAtRandom(shell::Program& program, SlotMachine& machine);
void DrawStopUp(shell::Program& program, int reel);
void DrawStartUp(shell::Program& program);
void DrawStartPressed(shell::Program& program);
// A frame round a row of the pay table (Payout::payRow).
void DrawWinRowFrame(shell::Program& program, int payRow, int colour);

// One spin of its reels from rest to rest, reading their STOP buttons.
void SpinReels(shell::Program& program, SlotMachine& machine, const Spin& spin);

// The panel's text fields.
void ShowBetField(shell::Program& program, long value);
void ShowCreditField(shell::Program& program, long credits);
// Every message is as wide as its field, so that each covers the one before it: a text of another
// length does not compile.
struct SlotMessage {
  consteval SlotMessage(const char (&message)[art::SlotMessageField.width + 1])
      : text(message, art::SlotMessageField.width) {}
  std::string_view text;
};
void ShowSlotMessage(shell::Program& program, SlotMessage message);

// The gamble after a win on the machine's pay row; returns the multiplier to pay.
int OfferBonus(shell::Program& program, SlotMachine& machine);

}  // namespace slots
