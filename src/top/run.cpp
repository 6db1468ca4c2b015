// Start-up, the trampoline over the entry points, the error trap, and a whole run over a front end.
#include "top/run.h"

#include <exception>
#include <optional>

#include "art/regions.h"
#include "art/resources.h"
#include "calculator/keypad.h"
#include "core/run_ending.h"
#include "core/run_time_error.h"
#include "replay/recording.h"
#include "screen/services.h"
#include "shell/game_menu.h"
#include "shell/program.h"
#include "top/games.h"

namespace top {

using shell::Entry;
using shell::Program;

namespace {

Entry StartUp(Program& program) {
  screen::Services& screen = program.screen;
  // Only the second within the minute counts: 3,661 seconds after midnight gives seed 1. There are
  // 60 seeds, and a replay that carries the same time of day gets the same one.
  screen.SeedRandom(static_cast<std::uint32_t>(program.starting.timeOfDay % 60));
  screen.LoadBitmap(art::BitmapId::Artwork, art::Resource(art::Info(art::BitmapId::Artwork).fileName));
  // Copies from the artwork bitmap, so it has to follow the loading of that bitmap.
  screen.DrawImage(0, 0, art::CalculatorPicture.w, art::CalculatorPicture.h, art::BitmapId::Artwork,
                   art::CalculatorPicture.x, art::CalculatorPicture.y);
  screen.LoadBitmap(art::BitmapId::Sprite, art::Resource(art::Info(art::BitmapId::Sprite).fileName));
  screen.LoadBitmap(art::BitmapId::Reel, art::Resource(art::Info(art::BitmapId::Reel).fileName));
  screen.SetDisplay("0");
  return Entry::ShowCalculator;
}

// Abandons the failed entry, whichever it was, and goes back to the calculator with its registers
// cleared.
Entry ErrorTrap(Program& program) {
  program.screen.Beep();
  program.registers.Clear();
  program.screen.SetDisplay("ERR");
  return Entry::ShowCalculator;
}

// Runs one entry point to its end and returns the next. Control comes back to Run in between, so
// going from menu to game and back does not deepen the stack.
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
    // Needs program.game set before this entry is asked for.
    case Entry::PlayGame:
      return program.game->play(program);
  }
  return Entry::ShowCalculator;
}

// Starts the program and runs it until the window is closed (screen::WindowClosed).
[[noreturn]] void Run(screen::Services& services, const shell::StartingState& starting) {
  // Made outside the loop, so its state lasts from entry to entry and through a trapped error.
  Program program(services, starting, &Games());
  Entry next = Entry::StartUp;
  for (;;) {
    // The error trap: any run-time error, wherever it is raised, abandons what ran.
    try {
      // Only a RunTimeError is trapped here; WindowClosed passes up to RunProgram, which is how
      // the endless loop is left.
      next = Enter(program, next);
    } catch (const quib::RunTimeError&) {
      next = ErrorTrap(program);
    }
  }
}

}  // namespace

Ending RunProgram(driver::FrontEnd& frontEnd, const driver::Options& options, const shell::StartingState& starting) {
  Ending ending;
  std::optional<driver::Driver> driver;
  try {
    driver.emplace(frontEnd, options);
    screen::Services services(*driver, Games().Panels());
    services.ReadIn(starting.language == shell::Language::English);
    try {
      Run(services, starting);
    } catch (const screen::WindowClosed&) {
      if (options.trace != nullptr) options.trace->Line(driver->Now(), "end");
    }
    // Inside the outer try, so a failed write of the trace becomes the run's error.
    if (options.trace != nullptr) options.trace->Flush();
  } catch (const std::exception& error) {
    const quib::RunEnding end = quib::EndingOf(error);
    ending.status = end.status;
    ending.error = end.message;
    // What was traced before the error is shown, if it can be.
    try {
      if (options.trace != nullptr) options.trace->Flush();
    } catch (const replay::WriteError&) {
    }
  }
  // The driver is declared outside the try so that its clock can still be read after an error; if
  // it was not built, the time stays 0.
  if (driver) ending.time = driver->Now();
  return ending;
}

int StartingTimeOfDay(driver::FrontEnd& frontEnd, replay::Script* script) {
  return script != nullptr ? script->TimeOfDay() : frontEnd.LaunchTimeOfDay();
}

}  // namespace top
