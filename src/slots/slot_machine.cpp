// The slot machine as a game: the panel, bets and credits, each play, the payout and the two endings.
#include "slots/slot_machine.h"

#include "core/arithmetic.h"
#include "core/invariant.h"
#include "screen/palette.h"
#include "shell/game_area.h"
#include "shell/width_toggle.h"
#include "slots/keys.h"
#include "slots/slot_screen.h"

namespace slots {

namespace {

// Sets the panel up for the next play. The bet carries over from the last one and is cut where the
// credits no longer cover it: a bet of 10 with 4 credits left becomes 4.
void StartPlay(shell::Program& program, SlotMachine& machine) {
  for (int reel = AllReels.first; reel < AllReels.End(); ++reel) {
    DrawStopUp(program, reel);
  }
  machine.CutBetToCredits();
  ShowBetField(program, machine.bet);
  ShowCreditField(program, machine.credits);
  ShowSlotMessage(program, "          ");
}

// Shows an arrow press: the bet, the pressed arrow for a moment, both arrows up again.
void ShowArrowPress(shell::Program& program, const SlotMachine& machine, int y) {
  ShowBetField(program, machine.bet);
  screen::Services& screen = program.screen;
  // The caller has already found the pointer strictly inside one of the arrows, so the row alone
  // tells which: a hit in the down arrow lies below that arrow's top row.
  if (y > art::BetDownArrow.y) {
    screen.DrawPiece(art::BetDownArrow.x, art::BetDownArrow.y, art::BitmapId::Sprite, art::BetDownPressedSprite);
  } else {
    screen.DrawPiece(art::BetUpArrow.x, art::BetUpArrow.y, art::BitmapId::Sprite, art::BetUpPressedSprite);
  }
  // This pause also paces a held arrow, since WaitForStart changes the bet once for each pass of
  // its loop.
  screen.Pause(20);
  screen.DrawPiece(art::BetArrows.x, art::BetArrows.y, art::BitmapId::Artwork, art::BetArrowsUpPicture);
}

// Waits for START with a bet; the arrows act at every pass while the button stays down on them.
void WaitForStart(shell::Program& program, SlotMachine& machine) {
  screen::Services& screen = program.screen;
  screen.SetKeys(&keys::SlotWait);
  for (;;) {
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    shell::CheckRightButton(program);
    if (!screen.ButtonDown(0)) {
      continue;
    }
    if (StrictlyInside(art::BetUpArrow, x, y)) {
      machine.RaiseBet();
      ShowArrowPress(program, machine, y);
    } else if (StrictlyInside(art::BetDownArrow, x, y)) {
      machine.LowerBet();
      ShowArrowPress(program, machine, y);
    } else if (StrictlyInside(art::StartButton, x, y) && machine.bet > 0) {
      // Reached only with a bet of 1 or more, so the bet of 0 on entry has to be raised before the
      // first spin.
      return;
    }
  }
}

// Takes the stake one credit at a time so that the field counts down: 100 credits and a bet of 3
// show 99, 98, 97. The bet itself stays, because PayOut multiplies it.
void PayBet(shell::Program& program, SlotMachine& machine) {
  DrawStartPressed(program);
  for (int i = 0; i < machine.bet; ++i) {
    --machine.credits;
    ShowCreditField(program, machine.credits);
    program.screen.Pause(4);
  }
  DrawStartUp(program);
}

// Counts the win up one credit at a time. The stake went in PayBet and is not handed back besides,
// so a bet of 5 at multiplier 1 only breaks even, and at 9 it adds 45.
void PayOut(shell::Program& program, SlotMachine& machine) {
  screen::Services& screen = program.screen;
  const long total = static_cast<long>(machine.bet) * machine.multiplier;
  for (long i = 0; i < total; ++i) {
    ++machine.credits;
    ShowCreditField(program, machine.credits);
    screen.Pause(1);
    shell::CheckRightButton(program);
  }
  screen.Pause(20);
  // Every row that has paid keeps this frame until the game ends.
  DrawWinRowFrame(program, machine.payRow, screen::DarkBlue);
}

void BreakTheBank(shell::Program& program, SlotMachine& machine) {
  screen::Services& screen = program.screen;
  for (int i = 0; i < 501; ++i) {
    screen.SetTextColors(quib::WholeBelow(7, screen.Random()));
    ShowCreditField(program, machine.credits);
    screen.Pause(2);
    shell::CheckRightButton(program);
  }
  // The text colour stays set for later prints, so black has to be back before the last credit
  // figure and the message.
  screen.SetTextColors(screen::TextBlack);
  ShowCreditField(program, machine.credits);
  ShowSlotMessage(program, " Give up! ");
}

// Many short pauses rather than one long one keep the right button polled while the last message
// stands.
shell::Entry EndGame(shell::Program& program) {
  for (int i = 0; i < 351; ++i) {
    program.screen.Pause(1);
    shell::CheckRightButton(program);
  }
  shell::WhiteoutGameArea(program);
  return shell::Entry::ShowGameMenu;
}

}  // namespace

void ShowBetField(shell::Program& program, long value) {
  program.screen.Locate(art::SlotBetField.column, art::SlotBetField.row);
  program.screen.PrintNumber(value, "###");
}

void ShowCreditField(shell::Program& program, long credits) {
  program.screen.Locate(art::SlotCreditField.column, art::SlotCreditField.row);
  program.screen.PrintNumber(credits, "########");
}

void ShowSlotMessage(shell::Program& program, SlotMessage message) {
  program.screen.Locate(art::SlotMessageField.column, art::SlotMessageField.row);
  program.screen.PrintText(message.text);
}

// Plays until one of the two endings; each turn of the loop is one play. The record is local, so
// nothing of an earlier game survives into a new one.
shell::Entry PlaySlotMachine(shell::Program& program) {
  shell::EnterGameArea(program, art::SlotMachinePanel);
  SlotMachine machine;
  PlaceReelsAtRandom(program, machine);
  machine.credits = program.starting.slotCredits.value_or(StartingCredits);
  machine.bet = 0;
  for (;;) {
    StartPlay(program, machine);
    WaitForStart(program, machine);
    QUIB_INVARIANT(machine.bet <= machine.credits, "a spin bets no more than the credits");
    PayBet(program, machine);
    SpinReels(program, machine, MainSpin);
    const Payout payout = ReadPayTable(SymbolAt(machine.reels[0].position), SymbolAt(machine.reels[1].position),
                                       SymbolAt(machine.reels[2].position));
    machine.multiplier = payout.multiplier;
    machine.payRow = payout.payRow;
    program.screen.Pause(20);
    // Tested before the bonus: a spin of the last credits ends the game only when it pays nothing.
    if (machine.multiplier == 0 && machine.credits == 0) {
      ShowSlotMessage(program, "Game over.");
      return EndGame(program);
    }
    if (machine.multiplier == 0) {
      continue;
    }
    // The multiplier is replaced but payRow stays, so PayOut frames the row that the main spin
    // hit.
    machine.multiplier = OfferBonus(program, machine);
    PayOut(program, machine);
    QUIB_INVARIANT(WithinLimits(machine), "credits from 0 to 1,009,999 and a bet from 0 to 10");
    if (machine.credits >= BankLimit) {
      BreakTheBank(program, machine);
      return EndGame(program);
    }
  }
}

}  // namespace slots
