// The game menu.
#include "shell/game_menu.h"

#include "art/regions.h"
#include "core/arithmetic.h"
#include "shell/screen_keys.h"
#include "shell/width_toggle.h"

namespace shell {

namespace {

void DrawPicture(Program& program, const art::Rect& picture) {
  program.screen.DrawPiece(0, 0, art::BitmapId::Artwork, picture);
}

// The menu's active areas on its 8 x 8 pointer grid, tested in this order: the cells that the
// buttons' pictures cover.
struct MenuArea {
  int firstColumn, lastColumn, firstRow, lastRow;
  bool Contains(int column, int row) const {
    return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
  }
};
constexpr MenuArea OnGrid(const art::Rect& button) {
  return {button.x / 8, (button.x + button.w) / 8 - 1, button.y / 8, (button.y + button.h) / 8 - 1};
}
constexpr MenuArea BackArea = OnGrid(art::BackButton);

constexpr screen::Key Numbered(screen::Key first, int n) {
  return static_cast<screen::Key>(static_cast<int>(first) + n);
}

}  // namespace

// Digits 1 to 9 name the titles. Return chooses only once an arrow has shown what it chooses. The cursor's outline keeps a pixel
// of the menu's white around the title.
GameList::GameList(std::span<const Game* const> games) : games_(games) {
  for (std::size_t i = 0; i < games.size(); ++i) {
    const int n = static_cast<int>(i);
    menuActions_.push_back(keys::PressOn(Numbered(screen::Key::Digit1, n), games[i]->title));
    menuActions_.push_back(keys::PressOn(Numbered(screen::Key::Pad1, n), games[i]->title));
  }
  for (const screen::KeyAction& action :
       {keys::PressOn(screen::Key::LetterG, art::BackButton), keys::Do(screen::Key::Up, screen::KeyAction::CursorUp),
        keys::Do(screen::Key::Down, screen::KeyAction::CursorDown),
        keys::Do(screen::Key::Return, screen::KeyAction::PressAtShownCursor),
        keys::Do(screen::Key::PadEnter, screen::KeyAction::PressAtShownCursor),
        keys::Do(screen::Key::Space, screen::KeyAction::PressAtShownCursor)}) {
    menuActions_.push_back(action);
  }
  screen::KeyGrid titles;
  if (!games.empty()) {
    const art::Rect& first = games.front()->title;
    titles = {.left = first.x - 1, .top = first.y - 1, .pitchX = 0,
              .pitchY = games.size() > 1 ? games[1]->title.y - first.y : 0, .width = first.w + 2,
              .height = first.h + 2, .columns = 1, .rows = static_cast<int>(games.size())};
  }
  menuKeys_ = screen::KeyTable(menuActions_, titles);
  for (const Game* game : games) titles_.push_back({game->label, game->title, game->name});
  menu_ = {.picture = art::MenuPicture, .x = 0, .y = 0, .buttons = titles_, .usableCaps = &art::BackButton};
  panels_.push_back(&menu_);
  for (const Game* game : games) panels_.push_back(&game->panel);
}

Entry OpenGameMenu(Program& program) {
  program.wideWindow = false;
  ToggleWindowWidth(program);
  return Entry::ShowGameMenu;
}

Entry ShowGameMenu(Program& program) {
  screen::Services& screen = program.screen;
  screen.ClearWindow();
  DrawPicture(program, art::MenuPicture);
  screen.SetKeys(&program.games.MenuKeys());
  for (;;) {
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    // The cell of the menu's 8 x 8 pointer grid, read before the right button, as every loop reads it.
    const int column = quib::FloorDiv(x, 8);
    const int row = quib::FloorDiv(y, 8);
    CheckRightButton(program);
    if (!screen.ButtonDown(0)) {
      continue;
    }
    // A title enters its game at once: no pressed picture, no wait for the release.
    for (const Game* game : program.games.All()) {
      if (OnGrid(game->title).Contains(column, row)) {
        program.game = game;
        return Entry::PlayGame;
      }
    }
    if (BackArea.Contains(column, row)) {
      screen.DrawPiece(art::BackButton.x, art::BackButton.y, art::BitmapId::Sprite, art::PressedCap(art::GameKeyCap));
      screen.Pause(20);
      DrawPicture(program, art::CalculatorPicture);
      program.wideWindow = true;
      ToggleWindowWidth(program);
      // A press still held would land on the calculator's game key and reopen the menu.
      screen.WaitForRelease(0);
      return Entry::ShowCalculator;
    }
  }
}

}  // namespace shell
