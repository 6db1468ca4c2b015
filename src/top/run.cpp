// Start-up, the trampoline over the entry points, and the error trap: the top, which alone knows the games.
#include "top/run.h"

#include "art/regions.h"
#include "art/resources.h"
#include "calculator/keypad.h"
#include "core/run_time_error.h"
#include "pairs/pairs.h"
#include "reversi/reversi.h"
#include "shell/game_menu.h"
#include "shell/program.h"
#include "slots/slot_machine.h"

namespace top {

using shell::Entry;
using shell::Program;

namespace {

// Artwork is loaded first because the calculator picture is drawn from it, before the other two
// bitmaps are read. Both are in place before another entry runs.
Entry StartUp(Program& program) {
  screen::Services& screen = program.screen;
  screen.SeedRandom(static_cast<std::uint32_t>(screen.ClockSeconds()));
  screen.LoadBitmap(art::BitmapId::Artwork, art::Resource(art::Info(art::BitmapId::Artwork).fileName));
  screen.DrawImage(0, 0, art::CalculatorPicture.w, art::CalculatorPicture.h, art::BitmapId::Artwork,
                   art::CalculatorPicture.x, art::CalculatorPicture.y);
  screen.LoadBitmap(art::BitmapId::Sprite, art::Resource(art::Info(art::BitmapId::Sprite).fileName));
  screen.LoadBitmap(art::BitmapId::Reel, art::Resource(art::Info(art::BitmapId::Reel).fileName));
  screen.SetDisplay("0");
  return Entry::ShowCalculator;
}

// Clears the registers so the calculator does not go on with values from the abandoned work.
// Control goes to the calculator even when a game raised the error.
Entry ErrorTrap(Program& program) {
  program.screen.Beep();
  program.registers.Clear();
  program.screen.SetDisplay("ERR");
  return Entry::ShowCalculator;
}

// Runs one entry to its end and passes on the entry it names as the next.
Entry Enter(Program& program, Entry entry) {
  switch (entry) {
    case Entry::StartUp:
      return StartUp(program);
    case Entry::ShowCalculator:
      return calculator::ShowCalculator(program);
    case Entry::OpenGameMenu:
      return shell::OpenGameMenu(program);
    case Entry::ShowGameMenu:
      return shell::ShowGameMenu(program);
    case Entry::PlaySlotMachine:
      return slots::PlaySlotMachine(program);
    case Entry::PlayReversi:
      return reversi::PlayReversi(program);
    case Entry::PlayPairs:
      return pairs::PlayPairs(program);
  }
  // Reached only by a value that has no case above.
  return Entry::ShowCalculator;
}

}  // namespace

void Run(screen::Services& services, const shell::StartingState& starting) {
  Program program(services, starting);
  Entry next = Entry::StartUp;
  // Each entry returns before the next begins, so moving between the calculator and the games does
  // not deepen the stack. The loop has no exit of its own: only an exception other than
  // RunTimeError leaves it.
  for (;;) {
    // The error trap: any run-time error, wherever it is raised, abandons what ran.
    try {
      next = Enter(program, next);
    } catch (const quib::RunTimeError&) {
      // When Enter throws, next has not been assigned, so the trap supplies it.
      next = ErrorTrap(program);
    }
  }
}

}  // namespace top
